// Peak memory of loading the picture-layer project (100 layers of 256x256, 77 MB of
// decoded pictures), each load in a fresh process of this program so that nothing of the
// benchmark's own project counts: the child reports its resident peak (VmHWM) before and
// after loading, and the bytes its layers' pictures hold.
#include "bench/support/sample_projects.h"
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"
#include "platform/graphics2d/image_view_model.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

qint64 pictureBytes(const Project2D& project)
{
    qint64 bytes = 0;
    for (const TLayerX* layer : LayersOf(project.Content())) {
        for (const QImage* picture : {&layer->fillPicture, &layer->sourcePicture,
                                      &layer->Bitmap().image, &layer->alphaMapPicture})
            bytes += picture->sizeInBytes();
    }
    return bytes + project.Content().Bitmap().sizeInBytes();
}

// The child: loads FILE and prints "before peak pictures" in bytes.
int loadAndReport(const char* file)
{
    const qint64 before = peakResidentBytes();
    Project2D project;
    Load2DProject(project, QString::fromLocal8Bit(file));
    std::printf("%lld %lld %lld\n", static_cast<long long>(before),
                static_cast<long long>(peakResidentBytes()),
                static_cast<long long>(pictureBytes(project)));
    return 0;
}

void BM_Load2DProjectPeak(benchmark::State& state)
{
    QTemporaryDir dir;
    QString path;
    qint64 decoded = 0;
    {
        Project2D project;
        BuildPictureLayerProject(project, int(state.range(0)));
        decoded = pictureBytes(project);
        path = Save2DProject(project, dir.filePath(QStringLiteral("peak.o2d")));
    }
    double before = 0, peak = 0, held = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load-peak"), path});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the loading process failed");
            return;
        }
        const QList<QByteArray> numbers = child.readAllStandardOutput().trimmed().split(' ');
        before = numbers.value(0).toDouble();
        peak = numbers.value(1).toDouble();
        held = numbers.value(2).toDouble();
    }
    constexpr double MiB = 1024.0 * 1024.0;
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / MiB;
    state.counters["decoded_MiB"] = double(decoded) / MiB; // as 32-bit pictures
    state.counters["held_MiB"] = held / MiB;               // as the loaded layers keep them
    state.counters["load_peak_MiB"] = (peak - before) / MiB;
    state.counters["peak_per_decoded"] = (peak - before) / double(decoded);
}
BENCHMARK(BM_Load2DProjectPeak)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--load-peak") == 0)
        return loadAndReport(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
