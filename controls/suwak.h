#pragma once
#include <QString>

// One vertical drag scale of the map chart: where the last paint put it and
// whether the pointer holds it.
struct suwak {
    QString Caption;
    int X = 0;
    int KnobY = 0;
    int Bottom = 0;
    int Height = 0;
    int Min = 0;
    int Max = 0;
    bool Dragging = false;
    bool Visible = false;
    bool Hot = false;

    bool InBand(int PointX, int PointY) const
    {
        return PointX >= X - 34 && PointX < X + 34 && PointY >= Bottom - Height && PointY < Bottom;
    }
    bool OnKnob(int PointX, int PointY) const
    {
        return PointX >= X - 14 && PointX < X + 14 && PointY >= KnobY - 7 && PointY < KnobY + 9;
    }
    // A press at the point: the scale is hot when it was pressed, dragged
    // when the press took its knob.
    void UpdateHot(int PointX, int PointY)
    {
        Hot = Visible && InBand(PointX, PointY);
        Dragging = Hot && OnKnob(PointX, PointY);
    }
};
