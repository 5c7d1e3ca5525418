// Save and load of a 2D project of 100 layers on a 256x256 canvas: every layer a picture
// layer with a 256x256 picture and alpha map, the heaviest a project of that size gets.
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

constexpr int kSize = 256;
constexpr int kLayers = 100;

QImage picture(int seed, bool grey)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    for (int y = 0; y < kSize; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            const int v = (x * 3 + y * 5 + seed * 7) & 255;
            line[x] =
                grey ? qRgb(v, v, v) : qRgba(v, (x + seed) & 255, (y * seed) & 255, (x * y) & 255);
        }
    }
    return image;
}

void fill(Project2D& project)
{
    ImageViewModel& view = project.Content();
    view.SetBitmap(picture(0, false));
    for (int i = 0; i < kLayers; ++i) {
        TLayerX* layer = TLayerX::Create(view);
        layer->layername = QStringLiteral("Picture Layer%1").arg(i);
        layer->shapetype = ShapeKind::Bitmap;
        layer->Tag = PictureLayerTag;
        layer->fwidth2d = layer->fheight2d = kSize;
        layer->SetLocation({0, 0, kSize, kSize});
        layer->Bitmap().image = picture(i, false);
        layer->sourcePicture = layer->Bitmap().image;
        layer->alphaMapPicture = picture(i, true);
        layer->hasalphamap = true;
    }
}

void BM_Save2DProject(benchmark::State& state)
{
    Project2D project;
    fill(project);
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
        fill(project);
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
