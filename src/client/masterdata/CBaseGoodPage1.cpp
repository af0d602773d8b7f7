#include "CBaseGoodPage1.h"

#include "CControlValue.h"
#include "CDataEdit.h"
#include "CMasterItemService.h"
#include "CMasterItemSheet.h"
#include "CPrompts.h"
#include "CStretchBitmap.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

const char *const CBaseGoodPage1::kFilter = "图片文件 (*.jpg *.jpeg *.bmp)";
const char *const CBaseGoodPage1::kLoadFailed = "加载图片失败!";

namespace {
CBaseGoodPage1::FileChooser &chooser()
{
    static CBaseGoodPage1::FileChooser s_chooser;
    return s_chooser;
}
} // namespace

void CBaseGoodPage1::setFileChooser(FileChooser c)
{
    chooser() = std::move(c);
}

CBaseGoodPage1::CBaseGoodPage1(QWidget *parent)
    : QWidget(parent)
{
    struct Field
    {
        int id;
        const char *label;
        bool required;
    };
    // two columns, as the form reads: identity on the left, stock keeping on the right
    static const Field kLeft[] = {{1161, "编号：", true},      {1313, "名称：", true},  {1301, "规格型号：", false},
                                  {1483, "所属类别：", false}, {1315, "条码：", false}, {1480, "助记码：", false},
                                  {1305, "产地：", false},     {1481, "备注：", false}};
    static const Field kRight[] = {{1479, "计量单位：", true},    {1386, "辅助单位：", false},
                                   {1658, "转换系数：", false},   {1308, "库存上限：", false},
                                   {1309, "库存下限：", false},   {1665, "启用特征项(码表)：", false},
                                   {1402, "存货核算方式：", true}};
    auto *fields = new QGridLayout;
    const auto place = [&](const Field &f, int row, int col) {
        QString label = QString::fromUtf8(f.label);
        if (f.required) {
            label += QLatin1Char('*');
        }
        fields->addWidget(new QLabel(label, this), row, col);
        fields->addWidget(CMasterItemSheet::newEdit(this, f.id), row, col + 1);
    };
    int row = 0;
    for (const Field &f : kLeft) {
        place(f, row++, 0);
    }
    row = 0;
    for (const Field &f : kRight) {
        place(f, row++, 2);
    }
    auto *batch = new QCheckBox(QStringLiteral("启用批次管理"), this);
    batch->setProperty(CControlValue::kControlIdProperty, 1397);
    fields->addWidget(batch, row, 3);
    CDataEdit *key = CMasterItemSheet::newEdit(this, 1684);
    key->hide();

    m_box = new QFrame(this);
    m_box->setProperty(CControlValue::kControlIdProperty, int(PictureBox));
    m_box->setFrameShape(QFrame::Box);
    m_box->setMinimumSize(160, 120);
    m_note = addPictureNote(m_box);
    auto *browse = new QPushButton(QStringLiteral("浏览"), this);
    auto *store = new QPushButton(QStringLiteral("保存"), this);
    auto *read = new QPushButton(QStringLiteral("读取"), this);
    browse->setProperty(CControlValue::kControlIdProperty, int(BrowseButton));
    store->setProperty(CControlValue::kControlIdProperty, int(StoreButton));
    read->setProperty(CControlValue::kControlIdProperty, int(ReadButton));
    connect(browse, &QPushButton::clicked, this, &CBaseGoodPage1::OnBrowse);
    connect(store, &QPushButton::clicked, this, &CBaseGoodPage1::storeRequested);
    connect(read, &QPushButton::clicked, this, &CBaseGoodPage1::readRequested);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(browse);
    buttons->addWidget(store);
    buttons->addWidget(read);
    buttons->addStretch();
    auto *picture = new QHBoxLayout;
    picture->addWidget(m_box, 1);
    picture->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(picture, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("注: 1、转换系数在主辅计量相同情况下为 1，如果不存在转换关系请设为 0。"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("2、转换系数设置举例： 主计量为公斤,辅计量为克，则系数为1000。"), this));
    layout->addWidget(new QLabel(QStringLiteral("3、在系数不为0的情况下，主辅数量将自动强制转换。"), this));
}

void CBaseGoodPage1::OnBrowse()
{
    const QString filter = QString::fromUtf8(kFilter);
    const QString path = chooser() ? chooser()(this, filter)
                                   : QFileDialog::getOpenFileName(this, QStringLiteral("选择图片"), QString(), filter);
    if (!path.isEmpty()) {
        ShowFile(path);
    }
}

bool CBaseGoodPage1::ShowFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CPrompts::instance().warning(QStringLiteral("不是图片文件!"), QStringLiteral("提示"));
        return false;
    }
    if (file.size() > CMasterItemService::kPictureLimit) {
        CPrompts::instance().information(QString::fromUtf8(CMasterItemService::kPictureTooBig), QStringLiteral("提示"));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // a file that is no picture is not stored either, and the box keeps what it shows
    QImage image;
    if (!image.loadFromData(bytes)) {
        CPrompts::instance().warning(QString::fromUtf8(kLoadFailed), QStringLiteral("提示"));
        return false;
    }
    m_note->hide();
    CStretchBitmap::install(m_box, QPixmap::fromImage(image));
    m_path = path;
    m_pending = bytes;
    return true;
}

bool CBaseGoodPage1::ShowPicture(const QByteArray &bytes)
{
    return CStretchBitmap::showStored(m_box, bytes, m_note);
}

QLabel *CBaseGoodPage1::addPictureNote(QFrame *box)
{
    // said in the box rather than asked: walking through materials must not stop at every bad picture
    auto *note = new QLabel(QString::fromUtf8(kLoadFailed), box);
    note->setObjectName(QStringLiteral("pictureNote"));
    note->setAlignment(Qt::AlignCenter);
    note->hide();
    auto *inBox = new QVBoxLayout(box);
    inBox->addWidget(note);
    return note;
}
