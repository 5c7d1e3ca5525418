// The export of the twenty-layer sample project (256 x 256) as the studio runs it:
//  - HandOver: the 2D hand-over's composite and alpha map at the project's size;
//  - FiveSizeIcon: for 16, 24, 32, 48 and 64 pixels, the project changed to the size on a
//    copy, handed over to the export dialog and added, then the icon saved through the
//    dialog's save button;
//  - DialogSave: the save button alone on a dialog holding those five entries, which is
//    what keeps the window busy when the user saves;
//  - SizeSet: "Add size set..." with the sizes checked at first (16, 24, 32, 48, 256), each
//    rendered on its own copy of the project, at 32 bit.
#include "bench/support/sample_projects.h"
#include "export/export_dialog.h"
#include "export/export_picture.h"
#include "export/export_size_set.h"
#include "layers2d/project_2d.h"
#include "platform/system/scripted_dialog_service.h"

#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

const int Sizes[] = {16, 24, 32, 48, 64};

void AddFiveSizes(TfrmExport& dialog, Project2D& project)
{
    for (int side : Sizes) {
        const std::unique_ptr<Project2D> sized = ProjectAtSize(project, QSize(side, side));
        dialog.HandOver(0, sized->Size(), [&] { return MakeExportPicture(*sized); });
        dialog.findChild<QToolButton*>("AddButton")->click();
    }
}

void Save(TfrmExport& dialog, ScriptedDialogService& script, const QString& fileName)
{
    script.answerFile(fileName);
    script.answer(DialogAnswer::Yes); // replacing the file of the last round
    dialog.findChild<QPushButton*>("SaveButton")->click();
    script.clear();
}

void HandOver(benchmark::State& state)
{
    Project2D project;
    BuildTwentyLayerProject(project);
    for (auto _ : state) {
        ExportPicture picture = MakeExportPicture(project);
        benchmark::DoNotOptimize(picture.alphaMap.constBits());
    }
}

void FiveSizeIcon(benchmark::State& state)
{
    Project2D project;
    BuildTwentyLayerProject(project);
    ScriptedDialogService script;
    DialogServiceGuard guard(script);
    QTemporaryDir dir;
    for (auto _ : state) {
        TfrmExport dialog;
        dialog.findChild<QComboBox*>("ExportToList")->setCurrentIndex(0);
        AddFiveSizes(dialog, project);
        Save(dialog, script, dir.filePath("sample"));
    }
    if (QFileInfo(dir.filePath("sample.ico")).size() == 0)
        state.SkipWithError("no icon written");
}

void DialogSave(benchmark::State& state)
{
    Project2D project;
    BuildTwentyLayerProject(project);
    ScriptedDialogService script;
    DialogServiceGuard guard(script);
    QTemporaryDir dir;
    TfrmExport dialog;
    dialog.findChild<QComboBox*>("ExportToList")->setCurrentIndex(0);
    AddFiveSizes(dialog, project);
    for (auto _ : state)
        Save(dialog, script, dir.filePath("sample"));
}

void SizeSet(benchmark::State& state)
{
    Project2D project;
    BuildTwentyLayerProject(project);
    for (auto _ : state) {
        ExportEntries entries;
        AddSizeSet(entries, project, SizeSetChoice{}.sizes, ExportDepth::Bits32, {});
        benchmark::DoNotOptimize(entries.Count());
    }
}

} // namespace

BENCHMARK(HandOver)->Unit(benchmark::kMillisecond);
BENCHMARK(FiveSizeIcon)->Unit(benchmark::kMillisecond);
BENCHMARK(DialogSave)->Unit(benchmark::kMillisecond);
BENCHMARK(SizeSet)->Unit(benchmark::kMillisecond);
