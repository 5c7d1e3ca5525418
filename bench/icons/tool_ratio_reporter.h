#pragma once
// A console reporter that, after the usual table, prints how many times longer Pillow and
// ImageMagick took than ours, for writing and for reading: BM_Write_<ours> against
// BM_Write_Pillow and so on. With repetitions the median row, which follows the runs it sums
// up, is the one kept; the mean, deviation and variation rows are not times to compare.
#include <benchmark/benchmark.h>

#include <QMap>
#include <QString>
#include <cstdio>
#include <functional>
#include <string>

class ToolRatioReporter : public benchmark::ConsoleReporter {
public:
    // `ours`: the benchmark name after BM_Write_ / BM_Read_; `label`: how the ratio line
    // names it; `goal`: printed beside each ratio; `seconds`: the time a run is compared by.
    ToolRatioReporter(QString ours, const char* label, const char* goal,
                      std::function<double(const Run&)> seconds, const char* heading = nullptr)
        : ours_(std::move(ours)), label_(label), goal_(goal), seconds_(std::move(seconds)),
          heading_(heading)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            seconds_by_name_[QString::fromStdString(run.run_name.function_name)] = seconds_(run);
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (heading_)
            std::printf("%s\n", heading_);
        for (const char* action : {"Write", "Read"}) {
            const double ours = seconds_by_name_.value(QStringLiteral("BM_%1_%2").arg(action, ours_));
            for (const char* tool : {"Pillow", "ImageMagick"}) {
                const double theirs =
                    seconds_by_name_.value(QStringLiteral("BM_%1_%2").arg(action, tool));
                if (ours > 0 && theirs > 0)
                    std::printf("%-5s %-11s / %s = %.2fx (goal >= %s)\n", action, tool, label_,
                                theirs / ours, goal_);
            }
        }
    }

private:
    QString ours_;
    const char* label_;
    const char* goal_;
    std::function<double(const Run&)> seconds_;
    const char* heading_;
    QMap<QString, double> seconds_by_name_;
};
