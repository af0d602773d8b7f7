#include "CDataEdit.h"

#include "CEntryPickers.h"
#include "CDatabase.h"
#include "CFrameServices.h"
#include "CLookupEntry.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>

const QColor CDataEdit::kFieldColor = QColor(167, 196, 243);
const char *const CDataEdit::kDateMask = "    .  .  ";

namespace {
constexpr int kDateLength = 10;
constexpr int kYearDot = 4;
constexpr int kMonthDot = 7;

bool isDot(int position)
{
    return position == kYearDot || position == kMonthDot;
}

bool commandModifier(const QKeyEvent *event)
{
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The character a key types; with Ctrl, Alt or Meta held it counts as a control character
// (Ctrl+C and Ctrl+V type no text a field should take). Null for keys that type nothing.
QChar typedChar(const QKeyEvent *event)
{
    const QString text = event->text();
    const bool letter = event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z;
    if (commandModifier(event) && (!text.isEmpty() || letter)) {
        return QChar(0x01);
    }
    return text.isEmpty() ? QChar() : text.at(0);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The leading number of a part as the C library reads it: blanks first, then digits; else 0.
int leadingNumber(const QString &part)
{
    qsizetype i = 0;
    while (i < part.size() && part.at(i).isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < part.size() && (part.at(i) == QLatin1Char('-') || part.at(i) == QLatin1Char('+'))) {
        negative = part.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 n = 0;
    while (i < part.size() && isAsciiDigit(part.at(i)) && n < 100000000) {
        n = n * 10 + (part.at(i).unicode() - '0');
        ++i;
    }
    return int(negative ? -n : n);
}

bool isPartnerLookup(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    return c == QLatin1String("DWBZ") || c == QLatin1String("GYSBZ") || c == QLatin1String("KHBZ");
}
} // namespace

CDataEdit::CDataEdit(QWidget *parent)
    : CMyEdit2(parent)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, kFieldColor);
    setPalette(p);
    BrowseAction()->setVisible(false);
    connect(this, &QLineEdit::textEdited, this, [this] { m_lookupTyped = true; });
}

bool CDataEdit::resolvesTyping() const
{
    return m_mode == ModeLookup && CLookupEntry::resolves(m_lookupField);
}

bool CDataEdit::ResolveTypedLookup()
{
    if (!m_lookupTyped || !resolvesTyping() || isReadOnly() || m_resolving) {
        return true;
    }
    CQVSoftApp *app = CQVSoftApp::instance();
    if (!app || !app->m_pConnection || !app->m_pConnection->isOpen()) {
        return true; // the save's own check still refuses what it cannot find
    }
    const CResultOf<QString> r = CLookupEntry::resolve(*app->m_pConnection, m_lookupField, text());
    if (!r.ok) {
        m_resolving = true;
        const QPointer<CDataEdit> alive(this);
        if (r.failure) {
            CPrompts::instance().error(r.message, QStringLiteral("运行错误"));
        } else {
            CPrompts::instance().information(r.message, QStringLiteral("提示"));
        }
        if (alive) {
            m_resolving = false;
            selectAll();
        }
        return false;
    }
    m_lookupTyped = false;
    if (r.value != text()) {
        setText(r.value);
        setCursorPosition(0);
    }
    return true;
}

void CDataEdit::SetEditMode(int mode)
{
    m_mode = mode;
    const bool filtered = filtersTyping();
    setAttribute(Qt::WA_InputMethodEnabled, !filtered);
    setAcceptDrops(!filtered);
    if (mode == ModeDate) {
        setMaxLength(kDateLength);
        if (text().isEmpty()) {
            setText(QString::fromLatin1(kDateMask));
            setCursorPosition(0);
        }
    } else if (maxLength() == kDateLength) {
        setMaxLength(32767);
    }
}

void CDataEdit::EnableBrowseButton(bool enable, const QString &caption)
{
    BrowseAction()->setText(caption);
    BrowseAction()->setVisible(enable);
}

bool CDataEdit::IsBrowseButtonEnabled() const
{
    return BrowseAction()->isVisible();
}

bool CDataEdit::OpenLookup(const QString &lookupCode, bool tree)
{
    CEntryPickers *pickers = CEntryPickers::instance();
    if (!pickers) {
        return false;
    }
    std::optional<QString> picked;
    if (isPartnerLookup(lookupCode)) {
        QString filter;
        if (CQVSoftApp *app = CQVSoftApp::instance()) {
            filter = app->GetFieldValue(QStringLiteral("iojcbdzd"), QStringLiteral("iojcbdzd_bzbh"),
                                        lookupCode.trimmed(), QStringLiteral("iojcbdzd_filter"));
        }
        picked = pickers->openPartnerPicker(filter, this);
    } else {
        picked = pickers->openItemPicker(lookupCode, tree, this);
    }
    if (!picked) {
        return false;
    }
    setText(*picked);
    m_lookupTyped = false;
    // a long name shows from its start, as a typed one does after leaving the field
    setCursorPosition(0);
    return true;
}

QString CDataEdit::NormalisedDate(const QString &text)
{
    const qsizetype first = text.indexOf(QLatin1Char('.'));
    const QString year = first < 0 ? text : text.left(first);
    const QString rest = first < 0 ? QString() : text.mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char('.'));
    const QString month = second < 0 ? rest : rest.left(second);
    const QString day = second < 0 ? QString() : rest.mid(second + 1);
    return QString::asprintf("%04d.%02d.%02d", leadingNumber(year), leadingNumber(month), leadingNumber(day));
}

void CDataEdit::OnBrowse()
{
    rightClick(QPoint(0, 0));
}

void CDataEdit::rightClick(const QPoint &pos)
{
    setFocus(Qt::MouseFocusReason);
    if (isReadOnly()) {
        return; // a locked field keeps its value: no calendar and no picker write into it
    }
    if (m_mode == ModeDate) {
        if (CFrameServices *frame = CFrameServices::instance()) {
            frame->PopupCalendar(text(), mapToGlobal(pos), QStringLiteral("0"), this);
        }
        update();
        return;
    }
    if (m_mode != ModeLookup || m_lookupCode.trimmed().isEmpty() || !CEntryPickers::instance()) {
        return;
    }
    bool tree = false;
    if (CQVSoftApp *app = CQVSoftApp::instance()) {
        tree = app->GetFieldNumber(QStringLiteral("iojcbdzd"), QStringLiteral("iojcbdzd_bzbh"), m_lookupCode.trimmed(),
                                   QStringLiteral("iojcbdzd_sxxs")) != 0;
    }
    OpenLookup(m_lookupCode, tree);
}

void CDataEdit::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && resolvesTyping() &&
        !ResolveTypedLookup()) {
        event->accept(); // the refused text stays for mending, and no default button answers
        return;
    }
    if (!filtersTyping()) {
        CMyEdit2::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy) ||
        event->matches(QKeySequence::Cut)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        CMyEdit2::keyPressEvent(event); // the dialog's default and cancel buttons still answer
        return;
    default:
        break;
    }
    if (m_mode == ModeDate) {
        dateKey(event);
    } else {
        numberKey(event);
    }
}

void CDataEdit::dateKey(QKeyEvent *event)
{
    const int key = event->key();
    const QChar c = typedChar(event);
    const bool edits = key == Qt::Key_Backspace || key == Qt::Key_Delete || isAsciiDigit(c);
    if (!edits) {
        if (c.isNull()) {
            CMyEdit2::keyPressEvent(event); // caret movement and selection
        } else {
            event->accept();
        }
        return;
    }
    event->accept();
    QString t = text();
    if (t.isEmpty()) {
        t = QString::fromLatin1(kDateMask);
    }
    int p = hasSelectedText() ? selectionStart() : cursorPosition();
    p = qMin<int>(p, t.size());

    if (key == Qt::Key_Backspace) {
        if (p == 0) {
            return;
        }
        if (p - 1 == kYearDot || p - 1 == kMonthDot) {
            setText(t);
            setCursorPosition(p - 1); // just after a dot: only the caret moves
            return;
        }
        t[p - 1] = QLatin1Char(' ');
        setText(t);
        setCursorPosition(p - 1);
        return;
    }
    if (key == Qt::Key_Delete) {
        if (isDot(p)) {
            setText(t);
            setCursorPosition(p);
            return;
        }
        if (p < t.size()) {
            t.remove(p, 1);
            if (p < kMonthDot) {
                // the dots keep their places
                const qsizetype dot = t.indexOf(QLatin1Char('.'), p);
                if (dot >= 0) {
                    t.insert(dot, QLatin1Char(' '));
                }
            }
        }
        setText(t);
        setCursorPosition(p);
        return;
    }
    // a digit types over the character at the caret, stepping over the dots
    if (isDot(p)) {
        ++p;
    }
    if (p >= kDateLength || p > t.size()) {
        setText(t);
        setCursorPosition(qMin<int>(p, t.size()));
        return;
    }
    if (p < t.size()) {
        t.remove(p, 1);
    }
    t.insert(p, c);
    t.truncate(kDateLength);
    setText(t);
    int caret = p + 1;
    if (isDot(caret) && caret < t.size()) {
        ++caret;
    }
    setCursorPosition(caret);
}

void CDataEdit::numberKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        CMyEdit2::keyPressEvent(event);
        return;
    }
    const QChar c = typedChar(event);
    if (c.isNull()) {
        CMyEdit2::keyPressEvent(event);
        return;
    }
    const bool taken = isAsciiDigit(c) || (c == QLatin1Char('.') && !text().contains(QLatin1Char('.'))) ||
        (c == QLatin1Char('-') && !text().contains(QLatin1Char('-')));
    if (taken) {
        CMyEdit2::keyPressEvent(event);
    } else {
        event->accept();
    }
}

void CDataEdit::focusOutEvent(QFocusEvent *event)
{
    CMyEdit2::focusOutEvent(event);
    if (m_mode == ModeDate) {
        setText(NormalisedDate(text()));
    }
    // a picker, a menu or another window taking the focus is no leaving of the field
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !resolvesTyping()) {
        return;
    }
    if (!ResolveTypedLookup()) {
        // back into the field, once the box is gone
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
    }
}

void CDataEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        rightClick(event->position().toPoint());
        return;
    }
    if (event->button() == Qt::MiddleButton && filtersTyping()) {
        event->accept(); // the X11 selection would be pasted past the typing rules
        return;
    }
    CMyEdit2::mousePressEvent(event);
}

void CDataEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if ((event->button() == Qt::MiddleButton && filtersTyping()) || event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    CMyEdit2::mouseReleaseEvent(event);
}

void CDataEdit::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // a right click is the edit's own: calendar or picker, never the edit menu
}

void CDataEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (filtersTyping()) {
        event->accept();
        return;
    }
    CMyEdit2::inputMethodEvent(event);
}
