// A program that stands in for an installed one in the replacement tests: it carries the version
// marker of its build and, when started, writes "<version> <pid>" to $QV_STANDIN_OUT.
#include <QCoreApplication>
#include <QFile>

int main()
{
    const QString out = qEnvironmentVariable("QV_STANDIN_OUT");
    if (!out.isEmpty()) {
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
            return 1;
        }
        f.write(QByteArray(QV_FILE_VERSION) + ' ' + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    }
    return 0;
}
