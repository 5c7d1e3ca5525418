#pragma once

class Project2D;

// The 2D project the rendering and repaint benchmarks share: 20 shape layers over a
// 256 x 256 canvas (gradient fill, outline stroke, shadow, a quarter of them smoothed),
// scaled with the view as in the studio. Sets the canvas too.
void BuildTwentyLayerProject(Project2D& project);

// The heaviest project of its size for saving and loading: LAYERS picture layers over a
// 256 x 256 canvas, each with a 256 x 256 picture, the same as its source, and an alpha map.
void BuildPictureLayerProject(Project2D& project, int layers = 100);
