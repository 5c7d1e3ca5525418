// Writes the benchmarks' picture-layer project to a file, for the scripts that time whole
// processes on it:  bench_sample_o2d OUT.o2d [LAYERS]
#include "bench/support/sample_projects.h"
#include "layers2d/project_2d.h"
#include "layers2d/project_file_2d.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_sample_o2d OUT.o2d [LAYERS]\n");
        return 2;
    }
    Project2D project;
    BuildPictureLayerProject(project, argc > 2 ? std::atoi(argv[2]) : 100);
    Save2DProject(project, QString::fromLocal8Bit(argv[1]));
    return 0;
}
