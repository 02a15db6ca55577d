#pragma once
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

// The configuration wizard's way through its pages: 0 the start page, 1 to
// 10 the wizard pages, 11 the final page. A disabled page is passed over;
// page 9 (calibration) turns the Next button into the calibration's start
// until a calibration has ended well; the wizard begun again from its start
// page calibrates again.
class TWizardNavigator {
public:
    static constexpr int FirstPage = 0;
    static constexpr int FinalPage = 11;
    static constexpr int CalibrationPage = 9;
    static constexpr int AdaptationPage = 10;

    struct TEntry {
        QPointer<QWidget> Window;
        bool Enabled = true;
    };
    using TTable = std::array<TEntry, FinalPage + 1>;

    int Page() const { return FPage; }
    bool NextStartsCalibration() const { return FPage == CalibrationPage && !FCalibrated; }
    TTable& Table() { return FTable; }
    const TTable& Table() const { return FTable; }

    // Moves to Page + Direction (-1, 0 or +1), passing over disabled pages
    // in that direction; direction 0 passes backwards, so a disabled page
    // asked for again after an availability change is never shown.
    void Show(int Page, int Direction);
    static int Target(const TTable& Table, int Page, int Direction);
    // Place of the current page among the enabled pages 1..10, and their count.
    int Position() const;
    int EnabledCount() const;
    bool SetEnabled(int Page, bool Enabled);
    // A calibration ended well while the wizard stood on its calibration page.
    void CalibrationSucceeded();

    // The page changed (true) or was shown again (false).
    std::function<void(bool Changed)> Shown;

private:
    bool Skipped(int Page) const;

    TTable FTable;
    int FPage = FirstPage;
    bool FCalibrated = false;
};
