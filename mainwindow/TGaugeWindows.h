#pragma once
#include "mainwindow/TSavedGauges.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TKeyEvent.h"

#include <QObject>
#include <bitset>
#include <functional>
#include <map>
#include <vector>

class TForm;
class TLiveValueTexts;
class TMenuItem;
class TModulJezyka;
class TSterownik;

// The floating gauge windows: a dial for a controller value, a window of
// large digits for an OBD value. They are kept in activation order (the
// window last activated at the end, one the user closed at the front),
// follow the connection, and are saved under "GaugeData" when the program
// ends.
class TGaugeWindows : public QObject {
    Q_OBJECT
public:
    TGaugeWindows(TForm* Owner, const TSterownik& Model, const TLiveValueTexts& Texts, const TModulJezyka& Language);

    // The shown OBD PIDs: a window of PID n may show while bit n is set.
    std::bitset<128> ShownPids;
    // The common maximum of the injection-time dials, in ms.
    double ScaleLimit = 10.0;
    // The main window's keys, so that its hot keys work in a gauge window.
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // In activation order.
    std::vector<TForm*> Windows() const;
    TForm* Find(int Id) const;
    bool Marked(TForm* Window) const;
    TForm* Create(int Id, bool Show);
    // The windows saved at the last close, in name order; each opens
    // inside the screen, shown later when its mark is set.
    void Restore(const std::map<QString, TGaugeDataReg>& Saved);
    void Show(TForm* Window, bool TrackActivation);
    void Hide(TForm* Window, bool MoveToFront);
    void Toggle(int Id);
    // Enabled: marked windows of values allowed show again; disabled: all
    // hide and keep their marks.
    void SetEnabled(bool Enabled);
    void Setup(TForm* Window);
    void UpdateValue(TForm* Window);
    void UpdateShownValues();
    // Release false: every window hides (keeping its mark with Keep).
    // Release true: the saved records go; with Keep and Remember they are
    // written anew; every window is freed.
    void Save(bool Release, bool Keep, bool Remember, const TRegKey& Root, const QString& ProgramKey);

    // The gauges menu: one item a value, a separator, "hide all".
    void BindMenu(TMenuItem* Menu);
    void BuildMenu(const std::vector<int>& ObdIds);
    void TranslateMenu();
    void CheckMenuItem(int Id, bool Checked);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    struct TEntry {
        TForm* Window;
        bool Marked;
        bool Tracked;
    };
    std::vector<TEntry>::iterator EntryOf(TForm* Window);
    void Closing(TObject* Sender, TCloseAction& Action);
    void MoveTo(TForm* Window, bool Front);
    void MenuClick(TObject* Sender);
    void HideAllClick(TObject* Sender);
    void FitIntoScreen(TForm* Window) const;
    static QString DialClass(int Id);

    TForm* FOwner;
    const TSterownik& FModel;
    const TLiveValueTexts& FTexts;
    const TModulJezyka& FLanguage;
    std::vector<TEntry> FEntries;
    TMenuItem* FMenu = nullptr;
};
