// Writing and reading one 5-image icon (16, 24, 32, 48 and 255 pixels, 32 bit) with
// orlanda-cli, with Pillow and with ImageMagick's convert, each a process of its own as a user
// would run it. All three read the file orlanda-cli wrote. At the end the ratios of the
// others' times to ours are printed; the goal is at least 3 for writing and for reading.
// The in-process cases show how much of a command is the icon list's own work.
#include "bench/icons/tool_ratio_reporter.h"
#include "export/icon_list.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Every size gets its own PNG, and the tools receive the files in this order, so the 255-pixel
// picture always comes last.
const int sizes[] = {16, 24, 32, 48, 255};

// Built once by workspace() and shared by every benchmark. The constructor writes the pictures,
// finds the tools and has orlanda-cli make ours.ico, which all the read benchmarks take as input.
struct Workspace {
    QTemporaryDir dir;
    QStringList pictures;
    QString python;
    QString convert;

    Workspace()
    {
        for (int size : sizes) {
            QImage picture(size, size, QImage::Format_ARGB32);
            // Red and green rise with x and y, blue is (x ^ y) & 255, and alpha is 0 where x + y
            // is a multiple of 7. For example, at size 16 the pixel (3, 4) is transparent and (8,
            // 0) has red 8 * 255 / 16 = 127.
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    picture.setPixel(x, y,
                                     qRgba(x * 255 / size, y * 255 / size, (x ^ y) & 255,
                                           (x + y) % 7 ? 255 : 0));
            const QString name = dir.filePath(QStringLiteral("p%1.png").arg(size));
            picture.save(name);
            pictures << name;
        }
        // Debian's interpreter sees python3-pil; another python3 may come first on PATH.
        python = QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3"
                                                       : QStandardPaths::findExecutable("python3");
        // The isEmpty test keeps the first executable candidate, so convert-im6.q16 wins over
        // /usr/bin/convert when both exist. Only when neither is found is PATH searched.
        for (const char* candidate : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"})
            if (convert.isEmpty() && QFileInfo(candidate).isExecutable())
                convert = candidate;
        // If convert is still empty here, runEach skips the ImageMagick benchmarks instead of
        // starting an empty program.
        if (convert.isEmpty())
            convert = QStandardPaths::findExecutable("convert");
        // The file every reader reads.
        run(ORLANDA_CLI, QStringList{"ico", "make", ours()} + pictures);
    }

    QString ours() const { return dir.filePath("ours.ico"); }

    // A run succeeds only if the tool exits normally with code 0 within 60 seconds. A timeout or a
    // crash counts as failure.
    static bool run(const QString& program, const QStringList& args)
    {
        QProcess process;
        // The tool's error output appears on the benchmark's own stderr, so a failing tool shows
        // why it failed.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, args);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }
};

Workspace& workspace()
{
    static Workspace instance;
    return instance;
}

// Each iteration starts a whole process, so the measured time includes the process start-up. The
// first failure ends the benchmark with an error, so later runs do not time a broken tool.
void runEach(benchmark::State& state, const QString& program, const QStringList& args)
{
    if (program.isEmpty()) {
        state.SkipWithError("tool not found");
        return;
    }
    for (auto _ : state) {
        if (!Workspace::run(program, args)) {
            state.SkipWithError("the tool failed");
            return;
        }
    }
}

// Under -c, sys.argv[0] is "-c", so argv[1] is the output path and argv[2:] are the pictures. The
// last (largest) picture is saved with the others appended, and bitmap_format="bmp" makes the
// entries bitmaps.
const char* pillowWrite = R"(
import sys
from PIL import Image
pictures = [Image.open(p) for p in sys.argv[2:]]
pictures[-1].save(sys.argv[1], sizes=[p.size for p in pictures], append_images=pictures[:-1],
                  bitmap_format="bmp")
)";

// Each frame is loaded so that every entry is decoded, not just the directory.
const char* pillowRead = R"(
import sys
from PIL import Image
ico = Image.open(sys.argv[1]).ico
for i in range(len(ico.entry)):
    ico.frame(i).load()
)";

void BM_Write_OrlandaCli(benchmark::State& state)
{
    Workspace& w = workspace();
    // Each writer has its own output file, so ours.ico, which the readers use, stays as
    // orlanda-cli first wrote it.
    runEach(state, ORLANDA_CLI,
            QStringList{"ico", "make", w.dir.filePath("cli-out.ico")} + w.pictures);
}

void BM_Write_Pillow(benchmark::State& state)
{
    Workspace& w = workspace();
    runEach(state, w.python,
            QStringList{"-c", pillowWrite, w.dir.filePath("pillow-out.ico")} + w.pictures);
}

void BM_Write_ImageMagick(benchmark::State& state)
{
    Workspace& w = workspace();
    runEach(state, w.convert, w.pictures + QStringList{w.dir.filePath("im-out.ico")});
}

void BM_Read_OrlandaCli(benchmark::State& state)
{
    runEach(state, ORLANDA_CLI, {"ico", "info", workspace().ours()});
}

void BM_Read_Pillow(benchmark::State& state)
{
    Workspace& w = workspace();
    runEach(state, w.python, {"-c", pillowRead, w.ours()});
}

void BM_Read_ImageMagick(benchmark::State& state)
{
    Workspace& w = workspace();
    // Writing to null: discards the images, so the run costs only reading and decoding.
    runEach(state, w.convert, {w.ours(), "null:"});
}

// The icon list alone, without starting a process: what the studio itself spends.
void BM_Write_InProcess(benchmark::State& state)
{
    Workspace& w = workspace();
    // The PNGs are decoded and converted before the loop, so only building and serialising the
    // list is timed.
    QList<QImage> pictures;
    for (const QString& name : w.pictures)
        pictures << QImage(name).convertToFormat(QImage::Format_ARGB32);
    for (auto _ : state) {
        TIconCursorList list;
        for (const QImage& picture : pictures)
            list.Add(ipk32Bit, picture.width(), picture.height()).SetColorBitmap(picture);
        benchmark::DoNotOptimize(list.SaveToBuffer());
    }
}

void BM_Read_InProcess(benchmark::State& state)
{
    // The file is read once, outside the loop, so each iteration times only LoadFromBuffer.
    QFile file(workspace().ours());
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    for (auto _ : state) {
        TIconCursorList list;
        list.LoadFromBuffer(bytes);
        benchmark::DoNotOptimize(list.Count());
    }
}

BENCHMARK(BM_Write_InProcess)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read_InProcess)->Unit(benchmark::kMicrosecond);
// The process benchmarks are timed by real time because the child's work is not in this process's
// CPU time. MinTime 2.0 gives enough whole launches to average over.
BENCHMARK(BM_Write_OrlandaCli)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Write_Pillow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Write_ImageMagick)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Read_OrlandaCli)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Read_Pillow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_Read_ImageMagick)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Ratios are formed from real time for every row. OrlandaCli matches the BM_Write_OrlandaCli
    // and BM_Read_OrlandaCli names.
    ToolRatioReporter reporter(QStringLiteral("OrlandaCli"), "orlanda-cli", "3x",
                               [](const benchmark::BenchmarkReporter::Run& run) {
                                   return run.GetAdjustedRealTime();
                               });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
