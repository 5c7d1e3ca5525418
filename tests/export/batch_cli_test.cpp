// orlanda-cli batch: many commands in one process, as separate processes would run them.
#include "tests/export/icon_test_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct BatchRun {
    int exitCode;
    QString out;
    QString err;
};

// Runs "orlanda-cli batch ARGS", feeding input to the standard input when it is not null.
BatchRun runBatch(const QStringList& args, const QByteArray& input = {})
{
    QProcess process;
    process.start(ORLANDA_CLI, QStringList{"batch"} + args);
    if (!input.isNull())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BatchCli : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(PatternPicture(16 + 8 * i, 16 + 8 * i, true).save(path(QString("p%1.png").arg(i))));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QString writeScript(const QByteArray& text) const
    {
        QFile file(path("script.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    }
    QTemporaryDir dir;
};

// Each icon is made and then listed: the listing waits for its icon, the icons are those
// separate processes make, quoted names keep their blanks, and every command gets one
// status line in the script's order. From a file and from the standard input alike.
TEST_F(BatchCli, RunsEachLineAsTheCommandLineDoes)
{
    const QByteArray d = QFile::encodeName(dir.path());
    QByteArray script = "# icons\n\n";
    QString expected;
    for (int i = 0; i < 6; ++i) {
        const QByteArray icon = d + "/icon " + QByteArray::number(i) + ".ico";
        const QByteArray picture = d + "/p" + QByteArray::number(i % 3) + ".png";
        script += "ico make '" + icon + "' " + picture + ":" + (i % 2 ? "8" : "32") + "\n";
        script += "ico info \"" + icon + "\"\n";
        const int side = 16 + 8 * (i % 3);
        expected += QString("line %1 ok: ico make '%2' %3:%4\n")
                        .arg(3 + 2 * i)
                        .arg(QString(icon), QString(picture), i % 2 ? "8" : "32");
        expected += QString("icon %1.ico;%2x%2x%3\n")
                        .arg(i)
                        .arg(side)
                        .arg(i % 2 ? "256 colors" : "32 bit");
        expected += QString("line %1 ok: ico info \"%2\"\n").arg(4 + 2 * i).arg(QString(icon));
    }
    for (const bool fromInput : {false, true}) {
        SCOPED_TRACE(fromInput ? "standard input" : "file");
        const BatchRun run = fromInput ? runBatch({"-"}, script) : runBatch({writeScript(script)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, expected);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    for (int i = 0; i < 6; ++i) {
        const QString alone = path(QString("alone%1.ico").arg(i));
        ASSERT_EQ(RunProgram(ORLANDA_CLI, {"ico", "make", alone,
                                           path(QString("p%1.png:%2").arg(i % 3).arg(i % 2 ? 8 : 32))}),
                  0);
        EXPECT_EQ(fileBytes(path(QString("icon %1.ico").arg(i))), fileBytes(alone)) << i;
    }
}

// A failed command stops the commands after it, but with --keep-going; the one after the
// failure here reads the file the failed one was to write, so it can never start early.
TEST_F(BatchCli, StopsAfterTheFirstFailureUnlessToldToKeepGoing)
{
    const QString script =
        writeScript("ico extract " + QFile::encodeName(path("missing.ico")) + " 0 " +
                    QFile::encodeName(path("p0.png")) + "\nico make " +
                    QFile::encodeName(path("made.ico")) + " " + QFile::encodeName(path("p0.png")) +
                    "\n");
    for (const bool keepGoing : {false, true}) {
        SCOPED_TRACE(keepGoing ? "keep going" : "stop");
        QFile::remove(path("made.ico"));
        const BatchRun run = runBatch(keepGoing ? QStringList{"--keep-going", script}
                                                : QStringList{script});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.startsWith("line 1 failed (exit 1): ico extract")) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains("missing.ico")) << run.err.toStdString();
        EXPECT_EQ(run.out.contains("line 2 ok: ico make"), keepGoing) << run.out.toStdString();
        EXPECT_EQ(QFile::exists(path("made.ico")), keepGoing);
        EXPECT_EQ(run.err.contains("batch: stopped after line 1 failed; 1 of 2 commands were not run"),
                  !keepGoing)
            << run.err.toStdString();
    }
}

// A script that cannot run as a whole runs nothing: the icon of its first line is not made.
TEST_F(BatchCli, RefusesAScriptThatCannotRunBeforeRunningAnything)
{
    const QByteArray first = "ico make " + QFile::encodeName(path("first.ico")) + " " +
                             QFile::encodeName(path("p0.png")) + "\n";
    const struct {
        const char* what;
        QByteArray line;
        const char* error;
    } cases[] = {
        {"open quote", "ico info \"x.ico\n", "batch: line 2: a quote (\") is left open"},
        {"unknown command", "paint x\n", "batch: line 2: 'paint' is not a command a batch runs"},
        {"batch in a batch", "batch other.txt\n",
         "batch: line 2: 'batch' is not a command a batch runs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchRun run = runBatch({"-"}, first + c.line);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(run.err, QString("orlanda-cli: %1\n").arg(c.error));
        EXPECT_FALSE(QFile::exists(path("first.ico")));
    }
    const BatchRun missing = runBatch({path("none.txt")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains("none.txt")) << missing.err.toStdString();
}

} // namespace
