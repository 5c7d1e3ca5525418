// Reading and writing one icon of 16, 24, 32, 48 (bitmaps) and 256 (PNG) pixels, 32 bit, in
// process: the icon list, Pillow looping in one Python process, and ImageMagick's convert
// reading or writing the file many times in one run (its start-up taken off by running it
// with one and with many repeats). Times are processor times, so that a busy machine does
// not decide; at the end the others' times per icon are divided by ours.
#include "bench/icons/tool_ratio_reporter.h"
#include "export/icon_list.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

const int sizes[] = {16, 24, 32, 48, 256};
constexpr int Repeats = 40;

QImage picture(int size)
{
    // A drawing rather than noise, as icons are: PNG compresses it as it would a real one.
    QImage image(size, size, QImage::Format_ARGB32);
    const double c = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - c, y - c) / c;
            image.setPixel(x, y, d > 1 ? qRgba(0, 0, 0, 0)
                                       : qRgba(40 + x * 200 / size, 90, 200 - y * 150 / size,
                                               d > 0.9 ? 128 : 255));
        }
    return image;
}

struct Workspace {
    QTemporaryDir dir;
    QStringList pictures;
    QList<QImage> images;
    QByteArray ours;
    QString python;
    QString convert;

    Workspace()
    {
        for (int size : sizes) {
            images << picture(size);
            pictures << dir.filePath(QStringLiteral("p%1.png").arg(size));
            images.back().save(pictures.back());
        }
        TIconCursorList list;
        for (const QImage& image : images)
            list.Add(ipk32Bit, image.width(), image.height()).SetColorBitmap(image);
        ours = list.SaveToBuffer();
        QFile file(oursPath());
        file.open(QIODevice::WriteOnly);
        file.write(ours);
        python = QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3"
                                                       : QStandardPaths::findExecutable("python3");
        for (const char* candidate : {"/usr/bin/convert-im6.q16", "/usr/bin/convert"})
            if (convert.isEmpty() && QFileInfo(candidate).isExecutable())
                convert = candidate;
    }

    QString oursPath() const { return dir.filePath("ours.ico"); }
};

Workspace& workspace()
{
    static Workspace instance;
    return instance;
}

double childrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs a tool; returns the processor seconds it took, or -1.
double timed(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess process;
    const double before = childrenSeconds();
    process.start(program, args);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    const double seconds = childrenSeconds() - before;
    if (out)
        *out = process.readAllStandardOutput();
    return seconds;
}

// Pillow in one process: the loop times itself and prints seconds per icon.
const char* pillowLoop = R"(
import io, sys, time
from PIL import Image
action, repeats, ico = sys.argv[1], int(sys.argv[2]), sys.argv[3]
pictures = [Image.open(p).convert("RGBA") for p in sys.argv[4:]]
data = open(ico, "rb").read()
start = time.process_time()
for _ in range(repeats):
    if action == "write":
        out = io.BytesIO()
        pictures[-1].save(out, "ICO", sizes=[p.size for p in pictures], append_images=pictures[:-1])
    else:
        icon = Image.open(io.BytesIO(data)).ico
        for i in range(len(icon.entry)):
            icon.frame(i).load()
print((time.process_time() - start) / repeats)
)";

void BM_Write_IconList(benchmark::State& state)
{
    const Workspace& w = workspace();
    for (auto _ : state) {
        TIconCursorList list;
        for (const QImage& image : w.images)
            list.Add(ipk32Bit, image.width(), image.height()).SetColorBitmap(image);
        benchmark::DoNotOptimize(list.SaveToBuffer());
    }
}

void BM_Read_IconList(benchmark::State& state)
{
    const Workspace& w = workspace();
    for (auto _ : state) {
        TIconCursorList list;
        list.LoadFromBuffer(w.ours);
        for (int i = 0; i < list.Count(); ++i)
            benchmark::DoNotOptimize(list.Items(i).ColorBitmap().constBits());
    }
}

void pillow(benchmark::State& state, const char* action)
{
    const Workspace& w = workspace();
    for (auto _ : state) {
        QByteArray out;
        if (w.python.isEmpty() ||
            timed(w.python, QStringList{"-c", pillowLoop, action, QString::number(Repeats),
                                        w.oursPath()} + w.pictures,
                  &out) < 0) {
            state.SkipWithError("Pillow not found or failed");
            return;
        }
        state.SetIterationTime(out.trimmed().toDouble());
    }
}

void BM_Write_Pillow(benchmark::State& state)
{
    pillow(state, "write");
}

void BM_Read_Pillow(benchmark::State& state)
{
    pillow(state, "read");
}

// convert with `repeats` reads of the icon, or `repeats` writes of the pictures as one icon.
QStringList convertArgs(const Workspace& w, bool write, int repeats)
{
    QStringList args;
    if (write) {
        args = w.pictures;
        for (int i = 0; i < repeats; ++i)
            args << "-write" << w.dir.filePath(QStringLiteral("im%1.ico").arg(i));
    } else {
        for (int i = 0; i < repeats; ++i)
            args << w.oursPath();
    }
    return args << "null:";
}

void imageMagick(benchmark::State& state, bool write)
{
    const Workspace& w = workspace();
    for (auto _ : state) {
        const double one = w.convert.isEmpty() ? -1 : timed(w.convert, convertArgs(w, write, 1));
        const double many = one < 0 ? -1 : timed(w.convert, convertArgs(w, write, Repeats + 1));
        if (many < 0) {
            state.SkipWithError("convert not found or failed");
            return;
        }
        state.SetIterationTime(std::max(many - one, 0.0) / Repeats);
    }
}

void BM_Write_ImageMagick(benchmark::State& state)
{
    imageMagick(state, true);
}

void BM_Read_ImageMagick(benchmark::State& state)
{
    imageMagick(state, false);
}

BENCHMARK(BM_Write_IconList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_IconList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Pillow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Read_Pillow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Write_ImageMagick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Read_ImageMagick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The icon list runs in process and is timed by processor time; the tools' times are
    // set by hand, as their processor time.
    ToolRatioReporter reporter(
        QStringLiteral("IconList"), "icon list", "1x",
        [](const benchmark::BenchmarkReporter::Run& run) {
            return run.run_name.function_name.find("IconList") != std::string::npos
                       ? run.GetAdjustedCPUTime()
                       : run.GetAdjustedRealTime();
        },
        "Icon of 16, 24, 32, 48 (bitmaps) and 256 (PNG) pixels, 32 bit; Pillow writes every "
        "entry as PNG, its default.");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
