// The main() of a folder's test program: runs the test class its first argument names (the class
// or its file's name), passing the other arguments to QTest; ctest runs one class per entry.
#include "QvTestRegistry.h"

#include <QtCore/QDir>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The application QTEST_MAIN makes for a test: generated per program from the libraries each test
// links (QvHelpers.cmake).
int qvTestMainKind(const char *name);

namespace {

// A compiler cache that rewrites paths below its base folder leaves __FILE__ relative to the folder
// the compiler ran in, the build tree's root: such a name is taken from there.
std::string folderOf(const char *file)
{
    const char *slash = std::strrchr(file, '/');
    const std::string folder = slash ? std::string(file, slash) : std::string(".");
    if (!folder.empty() && folder.front() == '/')
        return folder;
    return QDir::cleanPath(QString::fromStdString(QV_TEST_BINARY_ROOT "/" + folder)).toStdString();
}

bool names(const QvTest::Entry &entry, const char *wanted)
{
    if (std::strcmp(entry.name, wanted) == 0)
        return true;
    const char *slash = std::strrchr(entry.file, '/');
    const std::string file = slash ? slash + 1 : entry.file;
    return file == std::string(wanted) + ".cpp";
}

int usage(const char *program, FILE *out)
{
    std::fprintf(out, "usage: %s TEST [QTest options]\ntests in this program:\n", program);
    for (const QvTest::Entry &entry : QvTest::registry())
        std::fprintf(out, "  %s\n", entry.name);
    return out == stdout ? 0 : 2;
}

} // namespace

const char *QvTest::buildDir(const char *file)
{
    // the source tree's folder of the test, moved to the build tree
    static std::string dir;
    const std::string source = QV_TEST_SOURCE_ROOT;
    dir = folderOf(file);
    if (dir.compare(0, source.size(), source) == 0)
        dir = QV_TEST_BINARY_ROOT + dir.substr(source.size());
    return dir.c_str();
}

QString QvTest::findTestData(const QString &base, const char *file, int line)
{
    const std::string build = buildDir(file);
    const std::string source = folderOf(file);
    return QTest::qFindTestData(base, file, line, build.c_str(), source.c_str());
}

int main(int argc, char *argv[])
{
    if (argc < 2)
        return usage(argv[0], stderr);
    if (std::strcmp(argv[1], "--list") == 0 || std::strcmp(argv[1], "--help") == 0)
        return usage(argv[0], stdout);
    for (const QvTest::Entry &entry : QvTest::registry()) {
        if (!names(entry, argv[1]))
            continue;
        // the program's name stays first; the test's name is not a QTest option
        std::vector<char *> args{argv[0]};
        for (int i = 2; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        const int kind = entry.kind < 0 ? qvTestMainKind(entry.name) : entry.kind;
        return entry.run(argc - 1, args.data(), entry.file, kind);
    }
    std::fprintf(stderr, "%s: no test named %s\n", argv[0], argv[1]);
    return usage(argv[0], stderr);
}
