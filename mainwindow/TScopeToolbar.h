#pragma once
#include <QImage>

class TComponent;
class TCustomPanel;
class TSpeedButton;
class TWinControl;

// The oscilloscope page's row of speed buttons above the chart, grouped as
// pause and clear; picture, CSV, save and open; zero line; the three
// layouts; zoom; defaults and the own window. Each button's Tag names its
// hint (section 6, Tag x 100 + 1).
class TScopeToolbar {
public:
    TScopeToolbar(TComponent* Owner, TWinControl* Page);

    TCustomPanel* Bar;
    TSpeedButton* spdbtnScopePause;
    TSpeedButton* spdbtnScopeKasujPrzebiegi;
    TSpeedButton* spdbtnScopeZapiszObraz;
    TSpeedButton* spdbtnScopeExportCSV;
    TSpeedButton* spdbtnScopeZapisz;
    TSpeedButton* spdbtnScopeOdczytaj;
    TSpeedButton* spdbtnScopeMiejsceZerowe;
    // The zero line's counterpart in its group, down while the line is
    // hidden; it shows nothing of its own.
    TSpeedButton* SpeedButton11;
    TSpeedButton* spdbtnScopeWszystkieLinia;
    TSpeedButton* spdbtnScopeAutoRozmieszenie;
    TSpeedButton* spdbtnScopeReczneRozmieszczenie;
    TSpeedButton* spdbtnScopeZoomOut;
    TSpeedButton* spdbtnScopeZoomIn;
    TSpeedButton* spdbtnScopeUstawienia;
    TSpeedButton* spdbtnOscyloskopNoweOkno;

    // The pause button's glyphs: running (pause offered) and paused.
    QImage PauseGlyph;
    QImage RunGlyph;

    static constexpr int ButtonSide = 28;

private:
    TSpeedButton* Add(TComponent* Owner, const char* Name, int Tag, const char* Glyph, int GroupIndex);
    void Gap();

    int FLeft = 4;
};
