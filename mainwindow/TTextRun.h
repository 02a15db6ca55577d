#pragma once
#include "mainwindow/TTextFit.h"

#include <vector>

// Controls side by side in a bar, each as large as designed, or as its text
// needs where that is more, though never past the bar's right edge; the next
// one starts the designed gap after it. Where they do not fit the bar's width
// they go on in lines below, and the bar grows to hold them. In a smaller
// font everything returns to its designed size.
class TTextRun : public TTextFit {
    Q_OBJECT
public:
    // The controls of one bar, left to right.
    static void Keep(const std::vector<TWrapperControl*>& Controls, int Gap);

protected:
    void Fit() override;

private:
    TTextRun(const std::vector<TWrapperControl*>& Controls, int Gap);

    std::vector<TWrapperControl*> FControls;
    int FGap;
};
