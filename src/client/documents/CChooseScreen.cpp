#include "CChooseScreen.h"

#include "CBillReferences.h"
#include "CDbError.h"
#include "CPrompts.h"
#include "CQVSoftApp.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CChooseScreen::CChooseScreen(QWidget *parent)
    : QDialog(parent)
{
}

CChooseScreen::CChooseScreen(const QString &tableName, QStringList *state, QWidget *parent)
    : QDialog(parent)
    , m_strTableName(tableName)
    , m_pFilterState(state)
{
    m_strTable = tableName;
    m_pConditions = state;
    setUp();
}

void CChooseScreen::showEvent(QShowEvent *event)
{
    if (m_lines.isEmpty()) {
        m_strTableName = m_strTable;
        m_pFilterState = m_pConditions;
        setUp();
    }
    QDialog::showEvent(event);
}

void CChooseScreen::setUp()
{
    const QString tableName = m_strTableName;
    setWindowTitle(QStringLiteral("过滤设置"));
    QStringList fields;
    CQVSoftApp *app = CQVSoftApp::instance();
    if (app && app->m_pConnection) {
        try {
            fields = CBillReferences::captions(*app->m_pConnection, tableName, true);
        } catch (const CDbError &e) {
            CPrompts::instance().error(e.userText(), QStringLiteral("运行错误"));
        }
    }
    auto *grid = new QGridLayout;
    const QStringList heads = {QStringLiteral("逻辑"), QStringLiteral("字段"), QStringLiteral("关系"),
                               QStringLiteral("值")};
    for (int c = 0; c < heads.size(); ++c) {
        grid->addWidget(new QLabel(heads.at(c), this), 0, c);
    }
    for (int i = 0; i < kLines; ++i) {
        Line line{new QComboBox(this), new QComboBox(this), new QComboBox(this), new QLineEdit(this)};
        line.logic->addItems({QStringLiteral("同时"), QStringLiteral("或者")});
        line.field->addItem(QString());
        line.field->addItems(fields);
        line.relation->addItems({QStringLiteral("等于"), QStringLiteral("不等于"), QStringLiteral("大于"),
                                 QStringLiteral("大于等于"), QStringLiteral("小于"), QStringLiteral("小于等于"),
                                 QStringLiteral("包含")});
        grid->addWidget(line.logic, i + 1, 0);
        grid->addWidget(line.field, i + 1, 1);
        grid->addWidget(line.relation, i + 1, 2);
        grid->addWidget(line.value, i + 1, 3);
        m_lines << line;
    }
    if (m_pFilterState) {
        while (m_pFilterState->size() < kLines * 4) {
            m_pFilterState->append(QString());
        }
        for (int i = 0; i < kLines; ++i) {
            const QStringList &s = *m_pFilterState;
            if (!s.at(i * 4 + 1).isEmpty()) {
                setLine(i, s.at(i * 4), s.at(i * 4 + 1), s.at(i * 4 + 2), s.at(i * 4 + 3));
            }
        }
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChooseScreen::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChooseScreen::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void CChooseScreen::setLine(int line, const QString &logic, const QString &caption, const QString &relation,
                            const QString &value)
{
    if (line < 0 || line >= m_lines.size()) {
        return;
    }
    const Line &l = m_lines.at(line);
    l.logic->setCurrentText(logic.isEmpty() ? QStringLiteral("同时") : logic);
    if (l.field->findText(caption) < 0) {
        l.field->addItem(caption);
    }
    l.field->setCurrentText(caption);
    l.relation->setCurrentText(relation);
    l.value->setText(value);
}

void CChooseScreen::accept()
{
    QList<CBillReferences::FilterLine> lines;
    QStringList words;
    QStringList state;
    for (const Line &l : std::as_const(m_lines)) {
        CBillReferences::FilterLine line{l.logic->currentText(), l.field->currentText(), l.relation->currentText(),
                                         l.value->text()};
        state << line.logic << line.caption << line.relation << line.value;
        if (!line.caption.isEmpty()) {
            words << QStringLiteral("%1 %2 %3 %4")
                         .arg(words.isEmpty() ? QString() : line.logic, line.caption, line.relation, line.value)
                         .trimmed();
            lines << line;
        }
    }
    try {
        m_strCondition = CBillReferences::filterCondition(lines);
    } catch (const CDbError &e) {
        CPrompts::instance().error(e.userText(), QStringLiteral("运行错误"));
        return;
    }
    m_strDescription = words.join(QLatin1Char(' '));
    m_strDisplay = m_strDescription;
    m_condition = {m_strCondition, {}};
    if (m_pFilterState) {
        *m_pFilterState = state;
    }
    QDialog::accept();
}
