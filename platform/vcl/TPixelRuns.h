#pragma once
#include <QRect>
#include <cstdlib>
#include <vector>

// The pixels of one-pixel lines gathered as the straight runs they form, so
// that a line goes to the painter as a few rectangles instead of pixel by
// pixel. A pixel next to the last one of its run, and on in the run's
// direction, lengthens the run; any other starts a new one. A pixel given
// twice is drawn twice, as the lines it belongs to are (an XOR pen then
// clears it).
class TPixelRuns {
public:
    void Clear()
    {
        rects_.clear();
        open_ = false;
    }
    // Called for every pixel of a line, hence kept here to be inlined.
    void Add(int X, int Y)
    {
        if (open_) {
            const int dx = X - lastX_, dy = Y - lastY_;
            const bool along
                = stepX_ == 0 && stepY_ == 0 ? std::abs(dx) + std::abs(dy) == 1 : dx == stepX_ && dy == stepY_;
            if (along) {
                stepX_ = dx;
                stepY_ = dy;
                lastX_ = X;
                lastY_ = Y;
                return;
            }
            Close();
        }
        firstX_ = lastX_ = X;
        firstY_ = lastY_ = Y;
        stepX_ = stepY_ = 0;
        open_ = true;
    }
    // Every run, the one being gathered included.
    const std::vector<QRect>& Rects();

private:
    void Close();

    std::vector<QRect> rects_;
    bool open_ = false;
    int firstX_ = 0, firstY_ = 0, lastX_ = 0, lastY_ = 0, stepX_ = 0, stepY_ = 0;
};
