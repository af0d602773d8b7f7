#include "CReportDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cmath>

namespace {

const QString kFormat = QStringLiteral("qv-report");
constexpr int kVersion = 1;

const QString kRefused = QStringLiteral("打印模板无法读取：%1");
const QString kNotJson = QStringLiteral("不是 JSON 文档（第 %1 个字符处：%2）");
const QString kNotObject = QStringLiteral("不是 JSON 对象");
const QString kForeign = QStringLiteral("不是本系统的打印模板（format 应为 qv-report）");
const QString kVersionText = QStringLiteral("模板版本 %1 不受支持，本程序读取版本 1");
const QString kMissing = QStringLiteral("缺少 %1");
const QString kUnknownKey = QStringLiteral("%1 是未知的键");
const QString kWrongType = QStringLiteral("%1 应为%2");
const QString kBadValue = QStringLiteral("%1 的取值“%2”无效");
const QString kNegative = QStringLiteral("%1 不能为负数");
const QString kNotPositive = QStringLiteral("%1 应大于 0");
const QString kGridPlace = QStringLiteral("网格只能放在明细带（bands.detail）中，%1 不能放网格");
const QString kNoPrintable = QStringLiteral("页边距之外没有可打印的区域");
const QString kDoesNotFit = QStringLiteral("页眉、列标题、一行明细和页脚放不下一页");
const QString kBandTooHigh = QStringLiteral("%1 比可打印区域还高");
const QString kDoubleColumn = QStringLiteral("网格列名“%1”重复");
const QString kColumnNoName = QStringLiteral("%1 的列名为空");

struct Refusal
{
    QString message;
};

[[noreturn]] void refuse(const QString &message)
{
    throw Refusal{message};
}

double hundredths(double v)
{
    return std::round(v * 100.0) / 100.0;
}

bool sameLength(double a, double b)
{
    return std::llround(a * 100.0) == std::llround(b * 100.0);
}

QString numberText(double v)
{
    QString s = QString::number(hundredths(v), 'f', 2);
    while (s.endsWith(QLatin1Char('0'))) {
        s.chop(1);
    }
    if (s.endsWith(QLatin1Char('.'))) {
        s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// ---- reading ----

void checkKeys(const QJsonObject &o, const QString &path, const QStringList &allowed)
{
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!allowed.contains(it.key())) {
            refuse(kUnknownKey.arg(path.isEmpty() ? it.key() : path + QLatin1Char('.') + it.key()));
        }
    }
}

QString at(const QString &path, const QString &key)
{
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

// The value under key, checked for its JSON type; undefined when it is absent and not required.
QJsonValue valueAt(const QJsonObject &o, const QString &path, const QString &key, bool required,
                   bool (QJsonValue::*isType)() const, const char *typeName)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined()) {
        if (required) {
            refuse(kMissing.arg(at(path, key)));
        }
        return v;
    }
    if (!(v.*isType)()) {
        refuse(kWrongType.arg(at(path, key), QString::fromUtf8(typeName)));
    }
    return v;
}

QJsonObject objectAt(const QJsonObject &o, const QString &path, const QString &key, bool required)
{
    return valueAt(o, path, key, required, &QJsonValue::isObject, "对象").toObject();
}

QJsonArray arrayAt(const QJsonObject &o, const QString &path, const QString &key, bool required)
{
    return valueAt(o, path, key, required, &QJsonValue::isArray, "数组").toArray();
}

double numberAt(const QJsonObject &o, const QString &path, const QString &key, bool required, double fallback)
{
    const QJsonValue v = valueAt(o, path, key, required, &QJsonValue::isDouble, "数字");
    if (v.isUndefined()) {
        return fallback;
    }
    if (!std::isfinite(v.toDouble())) {
        refuse(kWrongType.arg(at(path, key), QStringLiteral("数字")));
    }
    return hundredths(v.toDouble());
}

QString textAt(const QJsonObject &o, const QString &path, const QString &key, bool required, const QString &fallback)
{
    const QJsonValue v = valueAt(o, path, key, required, &QJsonValue::isString, "文本");
    return v.isUndefined() ? fallback : v.toString();
}

bool flagAt(const QJsonObject &o, const QString &path, const QString &key, bool fallback)
{
    const QJsonValue v = valueAt(o, path, key, false, &QJsonValue::isBool, "true 或 false");
    return v.isUndefined() ? fallback : v.toBool();
}

CReportDocument::Align alignAt(const QJsonObject &o, const QString &path, const QString &key,
                               CReportDocument::Align fallback)
{
    const QString t = textAt(o, path, key, false, CReportDocument::alignText(fallback));
    if (t == QLatin1String("left")) {
        return CReportDocument::Align::Left;
    }
    if (t == QLatin1String("center")) {
        return CReportDocument::Align::Center;
    }
    if (t == QLatin1String("right")) {
        return CReportDocument::Align::Right;
    }
    refuse(kBadValue.arg(at(path, key), t));
}

CReportDocument::Font readFont(const QJsonObject &o, const QString &path)
{
    checkKeys(o, path, {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold")});
    CReportDocument::Font f;
    f.family = textAt(o, path, QStringLiteral("family"), true, {});
    f.size = numberAt(o, path, QStringLiteral("size"), true, 9);
    f.bold = flagAt(o, path, QStringLiteral("bold"), false);
    return f;
}

QString formatAt(const QJsonObject &o, const QString &path, const QString &fallback, bool allowEmpty)
{
    const QString t = textAt(o, path, QStringLiteral("format"), false, fallback);
    if (!(allowEmpty && t.isEmpty()) && !CReportDocument::isKnownFormat(t)) {
        refuse(kBadValue.arg(at(path, QStringLiteral("format")), t));
    }
    return t;
}

CReportDocument::Control readControl(const QJsonObject &o, const QString &path)
{
    CReportDocument::Control c;
    const QString kind = textAt(o, path, QStringLiteral("kind"), true, {});
    QStringList keys{QStringLiteral("kind"),  QStringLiteral("left"),   QStringLiteral("top"),
                     QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("color")};
    const QStringList boxKeys{QStringLiteral("font"), QStringLiteral("align")};
    if (kind == QLatin1String("text")) {
        c.kind = CReportDocument::ControlKind::Text;
        keys << boxKeys << QStringLiteral("text") << QStringLiteral("stretch");
    } else if (kind == QLatin1String("field")) {
        c.kind = CReportDocument::ControlKind::Field;
        keys << boxKeys << QStringLiteral("field") << QStringLiteral("format");
    } else if (kind == QLatin1String("total")) {
        c.kind = CReportDocument::ControlKind::Total;
        keys << boxKeys << QStringLiteral("field") << QStringLiteral("format") << QStringLiteral("alignTo");
    } else if (kind == QLatin1String("line")) {
        c.kind = CReportDocument::ControlKind::Line;
    } else if (kind == QLatin1String("rect")) {
        c.kind = CReportDocument::ControlKind::Rect;
    } else {
        refuse(kBadValue.arg(at(path, QStringLiteral("kind")), kind));
    }
    checkKeys(o, path, keys);
    c.left = numberAt(o, path, QStringLiteral("left"), true, 0);
    c.top = numberAt(o, path, QStringLiteral("top"), true, 0);
    c.width = numberAt(o, path, QStringLiteral("width"), true, 0);
    c.height = numberAt(o, path, QStringLiteral("height"), true, 0);
    c.color = textAt(o, path, QStringLiteral("color"), false, c.color);
    static const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!colour.match(c.color).hasMatch()) {
        refuse(kBadValue.arg(at(path, QStringLiteral("color")), c.color));
    }
    c.color = c.color.toUpper();
    if (o.contains(QStringLiteral("font"))) {
        c.hasFont = true;
        c.font = readFont(objectAt(o, path, QStringLiteral("font"), true), at(path, QStringLiteral("font")));
    }
    const bool total = c.kind == CReportDocument::ControlKind::Total;
    c.align =
        alignAt(o, path, QStringLiteral("align"), total ? CReportDocument::Align::Right : CReportDocument::Align::Left);
    c.text = textAt(o, path, QStringLiteral("text"), false, {});
    c.stretch = flagAt(o, path, QStringLiteral("stretch"), false);
    if (c.kind == CReportDocument::ControlKind::Field || total) {
        c.field = textAt(o, path, QStringLiteral("field"), true, {});
        c.format = formatAt(o, path, {}, true);
    }
    c.alignTo = textAt(o, path, QStringLiteral("alignTo"), false, {});
    return c;
}

CReportDocument::Band readBand(const QJsonObject &o, const QString &path)
{
    if (o.contains(QStringLiteral("grid"))) {
        refuse(kGridPlace.arg(path));
    }
    checkKeys(o, path, {QStringLiteral("height"), QStringLiteral("controls")});
    CReportDocument::Band b;
    b.present = true;
    b.height = numberAt(o, path, QStringLiteral("height"), true, 0);
    const QJsonArray controls = arrayAt(o, path, QStringLiteral("controls"), false);
    for (int i = 0; i < controls.size(); ++i) {
        const QString p = QStringLiteral("%1.controls[%2]").arg(path).arg(i);
        if (!controls.at(i).isObject()) {
            refuse(kWrongType.arg(p, QStringLiteral("对象")));
        }
        b.controls.append(readControl(controls.at(i).toObject(), p));
    }
    return b;
}

CReportDocument::Grid readGrid(const QJsonObject &detail, const QString &path)
{
    checkKeys(detail, path, {QStringLiteral("grid")});
    const QString gp = at(path, QStringLiteral("grid"));
    const QJsonObject o = objectAt(detail, path, QStringLiteral("grid"), true);
    checkKeys(o, gp,
              {QStringLiteral("font"), QStringLiteral("titleHeight"), QStringLiteral("rowHeight"),
               QStringLiteral("borders"), QStringLiteral("columns")});
    CReportDocument::Grid g;
    g.present = true;
    if (o.contains(QStringLiteral("font"))) {
        g.hasFont = true;
        g.font = readFont(objectAt(o, gp, QStringLiteral("font"), true), at(gp, QStringLiteral("font")));
    }
    g.titleHeight = numberAt(o, gp, QStringLiteral("titleHeight"), false, g.titleHeight);
    g.rowHeight = numberAt(o, gp, QStringLiteral("rowHeight"), false, g.rowHeight);
    g.borders = flagAt(o, gp, QStringLiteral("borders"), true);
    const QJsonArray columns = arrayAt(o, gp, QStringLiteral("columns"), false);
    for (int i = 0; i < columns.size(); ++i) {
        const QString p = QStringLiteral("%1.columns[%2]").arg(gp).arg(i);
        if (!columns.at(i).isObject()) {
            refuse(kWrongType.arg(p, QStringLiteral("对象")));
        }
        const QJsonObject c = columns.at(i).toObject();
        checkKeys(c, p,
                  {QStringLiteral("name"), QStringLiteral("title"), QStringLiteral("field"), QStringLiteral("width"),
                   QStringLiteral("titleAlign"), QStringLiteral("align"), QStringLiteral("visible"),
                   QStringLiteral("format")});
        CReportDocument::Column col;
        col.name = textAt(c, p, QStringLiteral("name"), true, {});
        col.title = textAt(c, p, QStringLiteral("title"), false, col.name);
        col.field = textAt(c, p, QStringLiteral("field"), false, col.name);
        col.width = numberAt(c, p, QStringLiteral("width"), false, 40);
        col.titleAlign = alignAt(c, p, QStringLiteral("titleAlign"), CReportDocument::Align::Center);
        col.align = alignAt(c, p, QStringLiteral("align"), CReportDocument::Align::Left);
        col.visible = flagAt(c, p, QStringLiteral("visible"), true);
        col.format = formatAt(c, p, QStringLiteral("text"), false);
        g.columns.append(col);
    }
    return g;
}

CReportDocument readDocument(const QJsonObject &root)
{
    const QJsonValue format = root.value(QStringLiteral("format"));
    if (format.toString() != kFormat) {
        refuse(kForeign);
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (!version.isDouble()) {
        refuse(version.isUndefined() ? kMissing.arg(QStringLiteral("version"))
                                     : kWrongType.arg(QStringLiteral("version"), QStringLiteral("数字")));
    }
    if (version.toDouble() != kVersion) {
        refuse(kVersionText.arg(version.toVariant().toString()));
    }
    checkKeys(root, {},
              {QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("name"), QStringLiteral("page"),
               QStringLiteral("parameters"), QStringLiteral("fields"), QStringLiteral("bands")});
    CReportDocument d;
    d.name = textAt(root, {}, QStringLiteral("name"), false, {});

    if (root.contains(QStringLiteral("page"))) {
        const QString p = QStringLiteral("page");
        const QJsonObject o = objectAt(root, {}, p, true);
        checkKeys(o, p,
                  {QStringLiteral("paper"), QStringLiteral("width"), QStringLiteral("height"),
                   QStringLiteral("orientation"), QStringLiteral("margins"), QStringLiteral("font")});
        d.page.paper = textAt(o, p, QStringLiteral("paper"), false, d.page.paper);
        if (d.page.paper == QLatin1String("custom")) {
            d.page.width = numberAt(o, p, QStringLiteral("width"), true, 0);
            d.page.height = numberAt(o, p, QStringLiteral("height"), true, 0);
        } else if (!CReportDocument::paperSize(d.page.paper, &d.page.width, &d.page.height)) {
            refuse(kBadValue.arg(QStringLiteral("page.paper"), d.page.paper));
        } else if (o.contains(QStringLiteral("width")) || o.contains(QStringLiteral("height"))) {
            refuse(kUnknownKey.arg(QStringLiteral("page.width/height（仅 custom 纸张）")));
        }
        const QString orientation = textAt(o, p, QStringLiteral("orientation"), false, QStringLiteral("portrait"));
        if (orientation == QLatin1String("portrait")) {
            d.page.orientation = CReportDocument::Orientation::Portrait;
        } else if (orientation == QLatin1String("landscape")) {
            d.page.orientation = CReportDocument::Orientation::Landscape;
        } else {
            refuse(kBadValue.arg(QStringLiteral("page.orientation"), orientation));
        }
        if (o.contains(QStringLiteral("margins"))) {
            const QString mp = QStringLiteral("page.margins");
            const QJsonObject m = objectAt(o, p, QStringLiteral("margins"), true);
            checkKeys(
                m, mp,
                {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("right"), QStringLiteral("bottom")});
            d.page.marginLeft = numberAt(m, mp, QStringLiteral("left"), true, 0);
            d.page.marginTop = numberAt(m, mp, QStringLiteral("top"), true, 0);
            d.page.marginRight = numberAt(m, mp, QStringLiteral("right"), true, 0);
            d.page.marginBottom = numberAt(m, mp, QStringLiteral("bottom"), true, 0);
        }
        if (o.contains(QStringLiteral("font"))) {
            d.page.font = readFont(objectAt(o, p, QStringLiteral("font"), true), QStringLiteral("page.font"));
        }
    }

    const QJsonArray parameters = arrayAt(root, {}, QStringLiteral("parameters"), false);
    for (int i = 0; i < parameters.size(); ++i) {
        if (!parameters.at(i).isString()) {
            refuse(kWrongType.arg(QStringLiteral("parameters[%1]").arg(i), QStringLiteral("文本")));
        }
        d.parameters.append(parameters.at(i).toString());
    }

    const QJsonArray fields = arrayAt(root, {}, QStringLiteral("fields"), false);
    for (int i = 0; i < fields.size(); ++i) {
        const QString p = QStringLiteral("fields[%1]").arg(i);
        if (!fields.at(i).isObject()) {
            refuse(kWrongType.arg(p, QStringLiteral("对象")));
        }
        const QJsonObject f = fields.at(i).toObject();
        checkKeys(f, p, {QStringLiteral("name"), QStringLiteral("type")});
        CReportDocument::Field field;
        field.name = textAt(f, p, QStringLiteral("name"), true, {});
        const QString type = textAt(f, p, QStringLiteral("type"), false, QStringLiteral("text"));
        if (type == QLatin1String("text")) {
            field.type = CReportDocument::FieldType::Text;
        } else if (type == QLatin1String("number")) {
            field.type = CReportDocument::FieldType::Number;
        } else if (type == QLatin1String("bool")) {
            field.type = CReportDocument::FieldType::Bool;
        } else {
            refuse(kBadValue.arg(at(p, QStringLiteral("type")), type));
        }
        d.fields.append(field);
    }

    const QJsonObject bands = objectAt(root, {}, QStringLiteral("bands"), false);
    QStringList bandKeys{QStringLiteral("detail")};
    for (int k = 0; k < CReportDocument::BandCount; ++k) {
        bandKeys << CReportDocument::bandKey(CReportDocument::BandKind(k));
    }
    checkKeys(bands, QStringLiteral("bands"), bandKeys);
    for (int k = 0; k < CReportDocument::BandCount; ++k) {
        const QString key = CReportDocument::bandKey(CReportDocument::BandKind(k));
        if (bands.contains(key)) {
            d.bands[k] = readBand(objectAt(bands, QStringLiteral("bands"), key, true), QStringLiteral("bands.") + key);
        }
    }
    if (bands.contains(QStringLiteral("detail"))) {
        d.grid = readGrid(objectAt(bands, QStringLiteral("bands"), QStringLiteral("detail"), true),
                          QStringLiteral("bands.detail"));
    }
    return d;
}

// ---- writing ----

class Writer
{
public:
    QByteArray out;
    int depth = 0;
    QList<bool> first{true};

    void indent() { out += QByteArray(depth * 2, ' '); }
    void key(const char *name)
    {
        if (!first.last()) {
            out += ",\n";
        } else {
            out += "\n";
        }
        first.last() = false;
        indent();
        out += '"';
        out += name;
        out += "\": ";
    }
    void item()
    {
        out += first.last() ? "\n" : ",\n";
        first.last() = false;
        indent();
    }
    void open(char c)
    {
        out += c;
        ++depth;
        first.append(true);
    }
    void close(char c)
    {
        const bool empty = first.last();
        first.removeLast();
        --depth;
        if (!empty) {
            out += '\n';
            indent();
        }
        out += c;
    }
    void text(const QString &s)
    {
        // QJsonDocument escapes exactly as JSON wants; take its text of a one-element array
        const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
        out += a.mid(1, a.size() - 2);
    }
    void number(double v) { out += numberText(v).toLatin1(); }
    void flag(bool b) { out += b ? "true" : "false"; }
    void font(const CReportDocument::Font &f)
    {
        open('{');
        key("family");
        text(f.family);
        key("size");
        number(f.size);
        key("bold");
        flag(f.bold);
        close('}');
    }
};

QString kindText(CReportDocument::ControlKind kind)
{
    switch (kind) {
    case CReportDocument::ControlKind::Text:
        return QStringLiteral("text");
    case CReportDocument::ControlKind::Field:
        return QStringLiteral("field");
    case CReportDocument::ControlKind::Total:
        return QStringLiteral("total");
    case CReportDocument::ControlKind::Line:
        return QStringLiteral("line");
    case CReportDocument::ControlKind::Rect:
        return QStringLiteral("rect");
    }
    return {};
}

QString fieldTypeText(CReportDocument::FieldType type)
{
    switch (type) {
    case CReportDocument::FieldType::Number:
        return QStringLiteral("number");
    case CReportDocument::FieldType::Bool:
        return QStringLiteral("bool");
    case CReportDocument::FieldType::Text:
        break;
    }
    return QStringLiteral("text");
}

void writeControl(Writer &w, const CReportDocument::Control &c)
{
    using K = CReportDocument::ControlKind;
    w.open('{');
    w.key("kind");
    w.text(kindText(c.kind));
    w.key("left");
    w.number(c.left);
    w.key("top");
    w.number(c.top);
    w.key("width");
    w.number(c.width);
    w.key("height");
    w.number(c.height);
    if (c.kind == K::Text) {
        w.key("text");
        w.text(c.text);
    }
    if (c.kind == K::Field || c.kind == K::Total) {
        w.key("field");
        w.text(c.field);
    }
    if (c.kind == K::Total) {
        w.key("alignTo");
        w.text(c.alignTo);
    }
    if (c.kind == K::Field || c.kind == K::Total) {
        w.key("format");
        w.text(c.format);
    }
    const bool box = c.kind == K::Text || c.kind == K::Field || c.kind == K::Total;
    if (box && c.hasFont) {
        w.key("font");
        w.font(c.font);
    }
    w.key("color");
    w.text(c.color.toUpper());
    if (box) {
        w.key("align");
        w.text(CReportDocument::alignText(c.align));
    }
    if (c.kind == K::Text) {
        w.key("stretch");
        w.flag(c.stretch);
    }
    w.close('}');
}

bool sameFont(bool hasA, const CReportDocument::Font &a, bool hasB, const CReportDocument::Font &b)
{
    return hasA == hasB && (!hasA || a == b);
}

} // namespace

bool CReportDocument::Font::operator==(const Font &other) const
{
    return family == other.family && sameLength(size, other.size) && bold == other.bold;
}

bool CReportDocument::Page::operator==(const Page &other) const
{
    return paper == other.paper && sameLength(width, other.width) && sameLength(height, other.height) &&
        orientation == other.orientation && sameLength(marginLeft, other.marginLeft) &&
        sameLength(marginTop, other.marginTop) && sameLength(marginRight, other.marginRight) &&
        sameLength(marginBottom, other.marginBottom) && font == other.font;
}

double CReportDocument::Page::sheetWidth() const
{
    return orientation == Orientation::Landscape ? height : width;
}

double CReportDocument::Page::sheetHeight() const
{
    return orientation == Orientation::Landscape ? width : height;
}

bool CReportDocument::Control::operator==(const Control &other) const
{
    return kind == other.kind && sameLength(left, other.left) && sameLength(top, other.top) &&
        sameLength(width, other.width) && sameLength(height, other.height) && text == other.text &&
        field == other.field && alignTo == other.alignTo && format == other.format &&
        sameFont(hasFont, font, other.hasFont, other.font) && color.toUpper() == other.color.toUpper() &&
        align == other.align && stretch == other.stretch;
}

bool CReportDocument::Band::operator==(const Band &other) const
{
    return present == other.present && sameLength(height, other.height) && controls == other.controls;
}

bool CReportDocument::Column::operator==(const Column &other) const
{
    return name == other.name && title == other.title && field == other.field && sameLength(width, other.width) &&
        titleAlign == other.titleAlign && align == other.align && visible == other.visible && format == other.format;
}

bool CReportDocument::Grid::operator==(const Grid &other) const
{
    return present == other.present && sameFont(hasFont, font, other.hasFont, other.font) &&
        sameLength(titleHeight, other.titleHeight) && sameLength(rowHeight, other.rowHeight) &&
        borders == other.borders && columns == other.columns;
}

int CReportDocument::Grid::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name == name) {
            return i;
        }
    }
    return -1;
}

bool CReportDocument::operator==(const CReportDocument &other) const
{
    for (int k = 0; k < BandCount; ++k) {
        if (!(bands[k] == other.bands[k])) {
            return false;
        }
    }
    return name == other.name && page == other.page && parameters == other.parameters && fields == other.fields &&
        grid == other.grid;
}

QString CReportDocument::bandKey(BandKind kind)
{
    switch (kind) {
    case Title:
        return QStringLiteral("title");
    case Parameters:
        return QStringLiteral("parameters");
    case Header:
        return QStringLiteral("header");
    case PageHeader:
        return QStringLiteral("pageHeader");
    case Totals:
        return QStringLiteral("totals");
    case PageFooter:
        return QStringLiteral("pageFooter");
    case BandCount:
        break;
    }
    return {};
}

QString CReportDocument::alignText(Align align)
{
    switch (align) {
    case Align::Center:
        return QStringLiteral("center");
    case Align::Right:
        return QStringLiteral("right");
    case Align::Left:
        break;
    }
    return QStringLiteral("left");
}

bool CReportDocument::isKnownFormat(const QString &format)
{
    static const QStringList known{QStringLiteral("text"), QStringLiteral("N"),     QStringLiteral("NZ"),
                                   QStringLiteral("NF"),   QStringLiteral("ND"),    QStringLiteral("NJ"),
                                   QStringLiteral("NB"),   QStringLiteral("date8"), QStringLiteral("bool")};
    return known.contains(format);
}

bool CReportDocument::paperSize(const QString &paper, double *width, double *height)
{
    struct Size
    {
        const char *name;
        double w;
        double h;
    };
    static const Size sizes[] = {{"A3", 29.7, 42}, {"A4", 21, 29.7},         {"A5", 14.8, 21},
                                 {"B5", 17.6, 25}, {"Letter", 21.59, 27.94}, {"Legal", 21.59, 35.56}};
    for (const Size &s : sizes) {
        if (paper == QLatin1String(s.name)) {
            *width = s.w;
            *height = s.h;
            return true;
        }
    }
    return false;
}

bool CReportDocument::isKnownPaper(const QString &paper)
{
    double w = 0;
    double h = 0;
    return paper == QLatin1String("custom") || paperSize(paper, &w, &h);
}

const CReportDocument::Field *CReportDocument::findField(const QString &fieldName) const
{
    for (const Field &f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

CResult CReportDocument::validate() const
{
    const auto negative = [](double v) { return std::llround(v * 100.0) < 0; };
    const auto positive = [](double v) { return std::llround(v * 100.0) > 0; };
    try {
        if (!isKnownPaper(page.paper)) {
            refuse(kBadValue.arg(QStringLiteral("page.paper"), page.paper));
        }
        const struct
        {
            const char *path;
            double v;
        } pageLengths[] = {{"page.width", page.width},
                           {"page.height", page.height},
                           {"page.margins.left", page.marginLeft},
                           {"page.margins.top", page.marginTop},
                           {"page.margins.right", page.marginRight},
                           {"page.margins.bottom", page.marginBottom}};
        for (const auto &l : pageLengths) {
            if (negative(l.v)) {
                refuse(kNegative.arg(QLatin1String(l.path)));
            }
        }
        if (!positive(page.font.size)) {
            refuse(kNotPositive.arg(QStringLiteral("page.font.size")));
        }
        if (!positive(page.printableWidth()) || !positive(page.printableHeight())) {
            refuse(kNoPrintable);
        }
        double fixed = 0;
        for (int k = 0; k < BandCount; ++k) {
            const Band &b = bands[k];
            if (!b.present) {
                continue;
            }
            const QString path = QStringLiteral("bands.") + bandKey(BandKind(k));
            if (negative(b.height)) {
                refuse(kNegative.arg(path + QStringLiteral(".height")));
            }
            if (b.height > page.printableHeight() + 0.005) {
                refuse(kBandTooHigh.arg(path));
            }
            if (k == PageHeader || k == PageFooter) {
                fixed += b.height;
            }
            for (int i = 0; i < b.controls.size(); ++i) {
                const Control &c = b.controls.at(i);
                const QString cp = QStringLiteral("%1.controls[%2].").arg(path).arg(i);
                const struct
                {
                    const char *key;
                    double v;
                } lengths[] = {{"left", c.left}, {"top", c.top}, {"width", c.width}, {"height", c.height}};
                for (const auto &l : lengths) {
                    if (negative(l.v)) {
                        refuse(kNegative.arg(cp + QLatin1String(l.key)));
                    }
                }
                if (c.hasFont && !positive(c.font.size)) {
                    refuse(kNotPositive.arg(cp + QStringLiteral("font.size")));
                }
                if (!c.format.isEmpty() && !isKnownFormat(c.format)) {
                    refuse(kBadValue.arg(cp + QStringLiteral("format"), c.format));
                }
            }
        }
        if (grid.present) {
            const QString gp = QStringLiteral("bands.detail.grid.");
            if (negative(grid.titleHeight)) {
                refuse(kNegative.arg(gp + QStringLiteral("titleHeight")));
            }
            if (negative(grid.rowHeight)) {
                refuse(kNegative.arg(gp + QStringLiteral("rowHeight")));
            }
            if (grid.hasFont && !positive(grid.font.size)) {
                refuse(kNotPositive.arg(gp + QStringLiteral("font.size")));
            }
            fixed += grid.titleHeight + std::max(grid.rowHeight, 0.01);
            QStringList names;
            for (int i = 0; i < grid.columns.size(); ++i) {
                const Column &c = grid.columns.at(i);
                const QString cp = QStringLiteral("%1columns[%2]").arg(gp).arg(i);
                if (c.name.isEmpty()) {
                    refuse(kColumnNoName.arg(cp));
                }
                if (names.contains(c.name)) {
                    refuse(kDoubleColumn.arg(c.name));
                }
                names.append(c.name);
                if (!positive(c.width)) {
                    refuse(kNotPositive.arg(cp + QStringLiteral(".width")));
                }
                if (!isKnownFormat(c.format)) {
                    refuse(kBadValue.arg(cp + QStringLiteral(".format"), c.format));
                }
            }
        }
        if (fixed > page.printableHeight() + 0.005) {
            refuse(kDoesNotFit);
        }
    } catch (const Refusal &r) {
        return CResult::refused(kRefused.arg(r.message));
    }
    return CResult::done();
}

CResultOf<CReportDocument> CReportDocument::load(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        return CResultOf<CReportDocument>::refused(kRefused.arg(kNotJson.arg(error.offset).arg(error.errorString())));
    }
    if (!json.isObject()) {
        return CResultOf<CReportDocument>::refused(kRefused.arg(kNotObject));
    }
    CReportDocument d;
    try {
        d = readDocument(json.object());
    } catch (const Refusal &r) {
        return CResultOf<CReportDocument>::refused(kRefused.arg(r.message));
    }
    const CResult valid = d.validate();
    if (!valid.ok) {
        return CResultOf<CReportDocument>::refused(valid.message);
    }
    return CResultOf<CReportDocument>::done(d);
}

QByteArray CReportDocument::save() const
{
    Writer w;
    w.open('{');
    w.key("format");
    w.text(kFormat);
    w.key("version");
    w.out += QByteArray::number(kVersion);
    w.key("name");
    w.text(name);

    w.key("page");
    w.open('{');
    w.key("paper");
    w.text(page.paper);
    if (page.paper == QLatin1String("custom")) {
        w.key("width");
        w.number(page.width);
        w.key("height");
        w.number(page.height);
    }
    w.key("orientation");
    w.text(page.orientation == Orientation::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.key("margins");
    w.open('{');
    w.key("left");
    w.number(page.marginLeft);
    w.key("top");
    w.number(page.marginTop);
    w.key("right");
    w.number(page.marginRight);
    w.key("bottom");
    w.number(page.marginBottom);
    w.close('}');
    w.key("font");
    w.font(page.font);
    w.close('}');

    w.key("parameters");
    w.open('[');
    for (const QString &p : parameters) {
        w.item();
        w.text(p);
    }
    w.close(']');

    w.key("fields");
    w.open('[');
    for (const Field &f : fields) {
        w.item();
        w.open('{');
        w.key("name");
        w.text(f.name);
        w.key("type");
        w.text(fieldTypeText(f.type));
        w.close('}');
    }
    w.close(']');

    w.key("bands");
    w.open('{');
    const auto band = [&](BandKind kind) {
        const Band &b = bands[kind];
        if (!b.present) {
            return;
        }
        const QByteArray key = bandKey(kind).toLatin1();
        w.key(key.constData());
        w.open('{');
        w.key("height");
        w.number(b.height);
        w.key("controls");
        w.open('[');
        for (const Control &c : b.controls) {
            w.item();
            writeControl(w, c);
        }
        w.close(']');
        w.close('}');
    };
    band(Title);
    band(Parameters);
    band(Header);
    band(PageHeader);
    if (grid.present) {
        w.key("detail");
        w.open('{');
        w.key("grid");
        w.open('{');
        if (grid.hasFont) {
            w.key("font");
            w.font(grid.font);
        }
        w.key("titleHeight");
        w.number(grid.titleHeight);
        w.key("rowHeight");
        w.number(grid.rowHeight);
        w.key("borders");
        w.flag(grid.borders);
        w.key("columns");
        w.open('[');
        for (const Column &c : grid.columns) {
            w.item();
            w.open('{');
            w.key("name");
            w.text(c.name);
            w.key("title");
            w.text(c.title);
            w.key("field");
            w.text(c.field);
            w.key("width");
            w.number(c.width);
            w.key("titleAlign");
            w.text(alignText(c.titleAlign));
            w.key("align");
            w.text(alignText(c.align));
            w.key("visible");
            w.flag(c.visible);
            w.key("format");
            w.text(c.format);
            w.close('}');
        }
        w.close(']');
        w.close('}');
        w.close('}');
    }
    band(Totals);
    band(PageFooter);
    w.close('}');
    w.close('}');
    w.out += '\n';
    return w.out;
}

CReportDocument::Control CReportDocument::placed(const Control &control) const
{
    if (control.kind != ControlKind::Text || !control.stretch) {
        return control;
    }
    Control c = control;
    c.left = 0;
    c.width = page.printableWidth();
    c.align = Align::Center;
    return c;
}
