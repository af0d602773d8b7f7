#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;

// The page 基本信息 of the material sheet: the material's fields as entry edits carrying their
// control ids, the batch check box, the notes on the conversion factor, and the picture box with
// 浏览 (a picture file becomes the pending picture), 保存 and 读取, which the sheet serves.
class CBaseGoodPage1 : public QWidget
{
    Q_OBJECT
public:
    enum {
        TemplateId = 318,
        PictureBox = 1692,
        BrowseButton = 1691,
        StoreButton = 1693,
        ReadButton = 1694
    };

    // Asks for a picture file; the path, or empty when the user cancels.
    using FileChooser = std::function<QString(QWidget *parent, const QString &filter)>;
    static void setFileChooser(FileChooser chooser); // empty: the file dialog
    static const char *const kFilter;                // "图片文件 (*.jpg *.jpeg *.bmp)"
    static const char *const kLoadFailed;            // "加载图片失败!"

    explicit CBaseGoodPage1(QWidget *parent = nullptr);

    void OnBrowse();
    // The file becomes the shown and pending picture when it may be stored; else the user is told
    // and the box keeps what it showed.
    bool ShowFile(const QString &path);
    // A stored picture. Empty: the box is cleared. Bytes that cannot be decoded clear it too and
    // the note inside it says so; false then.
    bool ShowPicture(const QByteArray &bytes);
    // The hidden note 加载图片失败! inside box, which it lays out.
    static QLabel *addPictureNote(QFrame *box);

    const std::optional<QByteArray> &pending() const { return m_pending; }
    void clearPending()
    {
        m_pending.reset();
        m_path.clear();
    }
    QFrame *pictureBox() const { return m_box; }
    QLabel *pictureNote() const { return m_note; }

signals:
    void storeRequested();
    void readRequested();

private:
    QFrame *m_box = nullptr;
    QLabel *m_note = nullptr;
    QString m_path;
    std::optional<QByteArray> m_pending;
};
