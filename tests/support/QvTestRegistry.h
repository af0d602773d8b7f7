#pragma once

// The test files of one folder build into one program (a link step per folder rather than per file).
// This header comes first in every test source (the build force-includes it through the tests'
// precompiled header). It redefines QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN: instead
// of a main() each test class registers itself under its name, with the application it asked for,
// and the program's one main() (QvTestMain.cpp) runs the class named by its first argument:
//     tst_client_documents tst_CBillService [QTest options]
// The build defines per test file, as Qt's own test macros would see them:
//     QV_TEST_APP        3 QApplication, 2 QGuiApplication, 1 QCoreApplication: what QTEST_MAIN makes
//                        of the libraries the test links
//     QV_TEST_BUILD_DIR  and QV_TEST_SOURCE_DIR: where QFINDTESTDATA looks besides the source's folder
// They are read only where a test expands the macros, so one precompiled header serves every folder.

#include <QtTest/qtest.h>
#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

#include <cstring>
#include <vector>

namespace QvTest {

using Runner = int (*)(int argc, char **argv, const char *file, const char *buildDir);

struct Entry
{
    const char *name;
    const char *file;
    const char *buildDir;
    Runner run;
};

inline std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}

inline bool add(const char *name, const char *file, const char *buildDir, Runner run)
{
    registry().push_back(Entry{name, file, buildDir, run});
    return true;
}

// What QTEST_MAIN's expansion would have run, the application made by kind (0: none).
template <class TestObject, int kind>
int run(int argc, char **argv, const char *file, const char *buildDir)
{
    QTest::Internal::callInitMain<TestObject>();
    if constexpr (kind == 0) {
        TestObject tc;
        QTest::setMainSourcePath(file, buildDir);
        return QTest::qExec(&tc, argc, argv);
    } else {
        using App = std::conditional_t<kind == 3, QApplication,
                                       std::conditional_t<kind == 2, QGuiApplication, QCoreApplication>>;
        App app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        TestObject tc;
        QTest::setMainSourcePath(file, buildDir);
        return QTest::qExec(&tc, argc, argv);
    }
}

} // namespace QvTest

#define QV_TEST_REGISTER(TestObject, kind)                                                                             \
    [[maybe_unused]] static const bool qvTestRegistered_##TestObject =                                                 \
        QvTest::add(#TestObject, __FILE__, QV_TEST_BUILD_DIR, &QvTest::run<TestObject, kind>);

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) QV_TEST_REGISTER(TestObject, QV_TEST_APP)
#define QTEST_GUILESS_MAIN(TestObject) QV_TEST_REGISTER(TestObject, 1)
#define QTEST_APPLESS_MAIN(TestObject) QV_TEST_REGISTER(TestObject, 0)

#undef QFINDTESTDATA
#define QFINDTESTDATA(basepath)                                                                                        \
    QTest::qFindTestData(basepath, __FILE__, __LINE__, QV_TEST_BUILD_DIR, QV_TEST_SOURCE_DIR)
