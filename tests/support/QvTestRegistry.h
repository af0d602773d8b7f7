#pragma once

// The test files of one folder build into one program (a link step per folder rather than per file).
// This header, part of the tests' precompiled header, redefines QTEST_MAIN, QTEST_GUILESS_MAIN and
// QTEST_APPLESS_MAIN: instead of a main() each test class registers itself under its name, and the
// program's one main() (QvTestMain.cpp) runs the class named by its first argument:
//     tst_client_documents tst_CBillService [QTest options]
// with the application the test asked for. QTEST_MAIN's application follows the libraries the test
// links, as Qt's macro does (the build lists it per test); QFINDTESTDATA and QTest look in the
// test's source and build folders. Nothing here names a macro that differs between tests, so one
// precompiled header serves every folder.

#include <QtTest/qtest.h>
#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

#include <memory>
#include <vector>

namespace QvTest {

// kind: 3 QApplication, 2 QGuiApplication, 1 QCoreApplication, 0 none, -1 what QTEST_MAIN makes
using Runner = int (*)(int argc, char **argv, const char *file, int kind);

struct Entry
{
    const char *name;
    const char *file;
    int kind;
    Runner run;
};

inline std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}

inline bool add(const char *name, const char *file, int kind, Runner run)
{
    registry().push_back(Entry{name, file, kind, run});
    return true;
}

// The build folder of a test source, as Qt's QT_TESTCASE_BUILDDIR names it (QvTestMain.cpp).
const char *buildDir(const char *file);
QString findTestData(const QString &base, const char *file, int line);

// What QTEST_MAIN's expansion would have run.
template <class TestObject>
int run(int argc, char **argv, const char *file, int kind)
{
    QTest::Internal::callInitMain<TestObject>();
    std::unique_ptr<QCoreApplication> app;
    if (kind == 3)
        app = std::make_unique<QApplication>(argc, argv);
    else if (kind == 2)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else if (kind == 1)
        app = std::make_unique<QCoreApplication>(argc, argv);
    if (app)
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    TestObject tc;
    QTest::setMainSourcePath(file, buildDir(file));
    return QTest::qExec(&tc, argc, argv);
}

} // namespace QvTest

#define QV_TEST_REGISTER(TestObject, kind)                                                                             \
    [[maybe_unused]] static const bool qvTestRegistered_##TestObject =                                                 \
        QvTest::add(#TestObject, __FILE__, kind, &QvTest::run<TestObject>);

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) QV_TEST_REGISTER(TestObject, -1)
#define QTEST_GUILESS_MAIN(TestObject) QV_TEST_REGISTER(TestObject, 1)
#define QTEST_APPLESS_MAIN(TestObject) QV_TEST_REGISTER(TestObject, 0)

#undef QFINDTESTDATA
#define QFINDTESTDATA(basepath) QvTest::findTestData(basepath, __FILE__, __LINE__)
