// Running out of memory ends a command with a message and exit 1, not an abort, and leaves no
// output behind. The commands run under an address-space limit on a file bigger than the limit.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>

#include <new>
#include <ostream>

#include <sys/resource.h>

#include "support/TestDirs.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELLCOMM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELLCOMM_SANITIZED 1
#endif
#endif

namespace {

constexpr rlim_t kLimit = rlim_t(1) << 30;    // 1 GiB of address space
constexpr qint64 kBigFile = qint64(4) << 30;  // 4 GiB, sparse: no disk is used

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs vellcomm-cli with its address space limited, set in the child before it starts.
Result RunLimited(const QStringList& args) {
    QProcess cli;
    cli.setChildProcessModifier([] {
        const rlimit limit{kLimit, kLimit};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    cli.start(QStringLiteral(VELLCOMM_CLI_PATH), args);
    Result result;
    if (!cli.waitForFinished(60000)) {
        cli.kill();
        cli.waitForFinished();
        return result;
    }
    result.exitCode = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    result.out = cli.readAllStandardOutput();
    result.err = cli.readAllStandardError();
    return result;
}

struct CommandCase {
    const char* name;
    QStringList args;    // INPUT stands for the file to read
    const char* output;  // the file it would write, null for none
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

QStringList WithInput(QStringList args, const QString& input) {
    args.replaceInStrings(QStringLiteral("INPUT"), input);
    return args;
}

class CliOutOfMemory : public ::testing::TestWithParam<CommandCase> {
protected:
    void SetUp() override {
#ifdef VELLCOMM_SANITIZED
        GTEST_SKIP() << "a sanitizer reserves more address space than the limit";
#endif
        rlimit current{};
        if (::getrlimit(RLIMIT_AS, &current) != 0 || current.rlim_max < kLimit) {
            GTEST_SKIP() << "the address space cannot be limited to 1 GiB here";
        }
        dir.WriteFile("small.raw", "A,4,1010,2010,51\r\n");
        QFile big(dir.FilePath("big.raw"));
        if (!big.open(QIODevice::WriteOnly) || !big.resize(kBigFile)) {
            GTEST_SKIP() << "no room for a 4 GiB sparse file here";
        }
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
};

TEST_P(CliOutOfMemory, EndsWithAMessageAndExitOne) {
    const CommandCase& c = GetParam();
    // The limit leaves the program room to run on a small file: what fails below is the size.
    const Result small = RunLimited(WithInput(c.args, QStringLiteral("small.raw")));
    if (small.exitCode != 0 && c.output != nullptr) {
        GTEST_SKIP() << "the program does not run under the limit here: " << small.err.constData();
    }
    if (c.output != nullptr) {
        QFile::remove(dir.FilePath(c.output));
    }

    const Result big = RunLimited(WithInput(c.args, QStringLiteral("big.raw")));
    EXPECT_EQ(big.exitCode, 1);
    EXPECT_EQ(big.err, QByteArray("vellcomm-cli: out of memory (") + c.name + ")\n");
    EXPECT_TRUE(big.out.isEmpty()) << big.out.constData();
    if (c.output != nullptr) {
        EXPECT_FALSE(QFile::exists(dir.FilePath(c.output)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliOutOfMemory,
    ::testing::Values(
        CommandCase{"export", {"export", "--layout", "1", "INPUT", "-o", "out"}, "out"},
        CommandCase{"report", {"report", "da", "INPUT", "-o", "out"}, "out"},
        CommandCase{"import", {"import", "--layout", "1", "INPUT", "-o", "out"}, "out"},
        CommandCase{"plan", {"plan", "INPUT", "-o", "out.png"}, "out.png"},
        // The file is read before any port opens.
        CommandCase{"upload", {"upload", "--device", "/dev/null", "INPUT"}, nullptr}),
    [](const auto& test) { return std::string(test.param.name); });

// The catch works only if Qt's containers throw when memory runs out, rather than abort.
TEST(QtAllocation, FailureThrowsBadAlloc) {
#ifdef VELLCOMM_SANITIZED
    GTEST_SKIP() << "a sanitizer reports the failed allocation itself";
#else
    const qsizetype huge = qsizetype(1) << 50;
    EXPECT_THROW(QByteArray(huge, 'x'), std::bad_alloc);
    EXPECT_THROW(QString(huge, u'x'), std::bad_alloc);
#endif
}

}  // namespace
