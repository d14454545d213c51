#pragma once

// Factors from the 1024 x 768 landscape design to the current window,
// computed afresh from the window size at every use.
float DesignScaleX();
float DesignScaleY();
float DesignScaleMean();
