// The main() of a folder's test program: runs the test class its first argument names (the class
// or its file's name), passing the other arguments to QTest; ctest runs one class per entry.
#include "QvTestRegistry.h"

#include <cstdio>
#include <vector>

namespace {

const char *baseName(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

bool names(const QvTest::Entry &entry, const char *wanted)
{
    if (std::strcmp(entry.name, wanted) == 0)
        return true;
    const char *file = baseName(entry.file);
    const std::size_t n = std::strlen(wanted);
    return std::strncmp(file, wanted, n) == 0 && std::strcmp(file + n, ".cpp") == 0;
}

int usage(const char *program, FILE *out)
{
    std::fprintf(out, "usage: %s TEST [QTest options]\ntests in this program:\n", program);
    for (const QvTest::Entry &entry : QvTest::registry())
        std::fprintf(out, "  %s\n", entry.name);
    return out == stdout ? 0 : 2;
}

} // namespace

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
        return entry.run(argc - 1, args.data(), entry.file, entry.buildDir);
    }
    std::fprintf(stderr, "%s: no test named %s\n", argv[0], argv[1]);
    return usage(argv[0], stderr);
}
