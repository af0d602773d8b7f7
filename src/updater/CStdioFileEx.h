#pragma once

#include <QByteArray>
#include <QFile>
#include <QFlags>
#include <QString>

// A text file read line by line whatever its encoding, or written as GBK or UTF-16 text.
//
// The encoding of a file read in text mode is decided once, from all of its bytes: FF FE starts
// UTF-16LE; EF BB BF starts UTF-8 (the mark is dropped); bytes that are valid UTF-8 are UTF-8;
// anything else is GBK, the code page of the machines this system came from. Lines come out as
// QString, so nothing is lost on the way to the server.
class CStdioFileEx
{
public:
    enum OpenFlag : quint32 {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000, // create or empty the file (with modeWrite)
        modeNoTruncate = 0x2000,
        typeText = 0x4000, // the default when neither type is given
        typeBinary = 0x8000,
        modeWideWrite = 0x20000 // write UTF-16LE text after the mark FF FE (needs modeWrite)
    };
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    enum class Encoding {
        Gbk,
        Utf8,
        Utf16Le
    };

    CStdioFileEx() = default;
    ~CStdioFileEx();
    CStdioFileEx(const CStdioFileEx &) = delete;
    CStdioFileEx &operator=(const CStdioFileEx &) = delete;

    // False, with errorString(), when the file cannot be opened or the flags contradict each other.
    bool Open(const QString &path, OpenFlags flags);
    void Close();
    bool isOpen() const { return m_file.isOpen(); }
    QString errorString() const { return m_error; }

    // The flags of the last Open after adjustment: a UTF-16 file read in text mode reads as binary.
    OpenFlags openFlags() const { return m_flags; }
    bool isWideText() const { return m_encoding == Encoding::Utf16Le && !(m_flags & modeWrite); }
    Encoding encoding() const { return m_encoding; }

    // The next line without its line end ("\n" or "\r\n"; a lone '\r' ending the last line goes too).
    // False at the end of the file.
    bool ReadString(QString &line);
    // Writes text as it is: UTF-16LE with modeWideWrite (the mark first at position 0), else GBK.
    bool WriteString(const QString &text);

    // The file can be opened and starts with FF FE.
    static bool DetectWideText(const QString &path);
    static Encoding DetectEncoding(const QByteArray &bytes);
    // GBK conversions; a character without a GBK form becomes '#'.
    static QByteArray WideToAnsi(const QString &text);
    // ok is false when the bytes are not GBK (the result then holds replacement characters).
    static QString AnsiToWide(const QByteArray &bytes, bool *ok = nullptr);

private:
    QFile m_file;
    OpenFlags m_flags;
    Encoding m_encoding = Encoding::Gbk;
    QString m_text; // the whole file, decoded, when read
    qsizetype m_pos = 0;
    QString m_error;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CStdioFileEx::OpenFlags)
