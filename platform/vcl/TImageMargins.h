/*
 * Holds four distances that report their changes through OnChange. The single setters share Store
 * and report one by one, while SetMargins changes all four with one report. Values are kept as
 * given, negative ones too, and start at 0.
 */
#pragma once
#include "platform/vcl/TNotifyEvent.h"
#include "platform/vcl/TPersistent.h"

// Space kept free on each side of a button's image.
class TImageMargins : public TPersistent {
public:
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }
    void SetLeft(int Value) { Store(FLeft, Value); }
    void SetTop(int Value) { Store(FTop, Value); }
    void SetRight(int Value) { Store(FRight, Value); }
    void SetBottom(int Value) { Store(FBottom, Value); }
    void SetMargins(int ALeft, int ATop, int ARight, int ABottom);

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) override;
    void Change();

private:
    void Store(int& Field, int Value);

    int FLeft = 0;
    int FTop = 0;
    int FRight = 0;
    int FBottom = 0;
};
