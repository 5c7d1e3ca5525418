#pragma once
// Stretching with a filter kernel, separably: each destination pixel is the weighted mean of
// the source pixels under the kernel centred on it. When shrinking, the kernel is widened by
// the shrink factor, so every source pixel contributes (a 1200-pixel render becomes a clean
// 48-pixel icon instead of a sampled one).

#include <QImage>

enum class ResampleKernel {
    Linear, // triangle, radius 1
    Spline, // cubic B-spline, radius 2
};

// The kernel's weight at a distance (in source pixels at 1:1).
double KernelWeight(ResampleKernel kernel, double distance);

// A new Format_ARGB32 picture of width by height made from source, weighting premultiplied
// pixels; null when the source is empty or the size is not positive.
QImage ResampleWithKernel(const QImage& source, int width, int height, ResampleKernel kernel);
