// Save and load of a 2D project of 100 layers on a 256x256 canvas: every layer a picture
// layer with a 256x256 picture and alpha map, the heaviest a project of that size gets.
#include "bench/support/sample_projects.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

void BM_Save2DProject(benchmark::State& state)
{
    Project2D project;
    BuildPictureLayerProject(project);
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.o2d");
    for (auto _ : state)
        Save2DProject(project, path);
}
BENCHMARK(BM_Save2DProject)->Unit(benchmark::kMillisecond);

void BM_Load2DProject(benchmark::State& state)
{
    QTemporaryDir dir;
    QString path;
    {
        Project2D project;
        BuildPictureLayerProject(project);
        path = Save2DProject(project, dir.filePath("bench.o2d"));
    }
    for (auto _ : state) {
        Project2D project;
        benchmark::DoNotOptimize(Load2DProject(project, path));
    }
}
BENCHMARK(BM_Load2DProject)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
