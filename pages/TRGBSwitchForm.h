#pragma once
// The switch panel's settings, embedded into the gas-level window's second
// page: for the RGB panel the colour of every LED at every gas level and of
// the button for petrol and gas (themes, a large picture to click, a grid to
// select in, a palette, brightness, saturation and hue shifts), brightness
// and its automatic mode, volume, the sound event and its melody, the
// intro; for the older panels their sound, steps and tests. It edits a
// working copy of the panel's settings block and hands every change at once
// to the main window, which writes it to the panel.
#include "controller/TUstawieniaCentralki.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TScrollCode.h"
#include "platform/vcl/TShiftState.h"

#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TCustomPanel;
class TDragControlObject;
class TGroupBox;
class TImage;
class TLabel;
class TListBox;
class TModulJezyka;
class TScrollBar;
class TSwitchColourGrid;
class TSwitchMirrorGrids;
class TSwitchPaletteGrid;
class TTabSet;
namespace Vcl::Morvctrls {
class TSpinner;
}
namespace SwitchColours {
struct TRgb;
struct TView;
} // namespace SwitchColours
using TPanel = TCustomPanel;

class TRGBSwitchForm : public TForm {
    Q_OBJECT
public:
    struct TThemeRecord {
        QString Name;
        std::array<std::uint8_t, 66> Colours{};
    };
    explicit TRGBSwitchForm(TComponent* AOwner);
    ~TRGBSwitchForm() override;

    // ---- what the main window binds
    std::function<void(const TUstawieniaCentralki& Block, int First, int Length)> OnSettingsChanged;
    // The small preview: its picture, level (0 petrol, 1 reserve, 2 to 5),
    // gas state, block and whether the real panel is to show it too.
    std::function<void(TImage* Picture, int Level, bool Gas, const std::uint8_t* Block, bool Repeat)> OnPreview;
    // The large picture with the hovered part (-1 none) marked.
    std::function<void(TImage* Picture, int Level, int ButtonState, int Hovered, const std::uint8_t* Block)>
        OnDetailPreview;
    // The part under a point given as fractions of the picture: 0 the
    // button, 1 to 4 an LED, -1 none.
    std::function<int(double Y, double X)> OnHitTest;
    std::function<void(const QString& FileName, int Index)> OnFileDropped;
    std::vector<TThemeRecord> Themes;

    // ---- components the main window handles
    TButton* Button3;      // load
    TButton* Button4;      // save
    TButton* Button7;      // factory settings
    TButton* Button11;     // volume test
    TButton* Button12;     // sound-event test
    TCheckBox* CheckBox41; // intro
    TBitBtn* BitBtn1;      // switch test
    TBitBtn* BitBtn2;      // sound test
    TButton* btnCentralkaJasnoscTest;
    TButton* btnCentralkaGlosnoscTest;
    Vcl::Morvctrls::TSpinner* SpinCentralkaJasnosc;
    Vcl::Morvctrls::TSpinner* SpinCentralkaGlosnosc;
    TComboBox* ComboFlat1;
    TComboBox* ComboCentralkaMelodia;
    TPanel* GridPanel42;
    // The older panel's buzzer type: the main window places its setting
    // editor here.
    TPanel* Panel105;
    // Shown only in the admin mode or for newer panels.
    TPanel* GridPanel40;
    TPanel* pnlCentralkaMelodia;
    TPanel* Panel102;
    TPanel* Panel103;

    // ---- the rest, reached by tests and the language
    TGroupBox* GroupBox1;
    TListBox* ListView1;
    TButton* Button1;
    TGroupBox* GroupBox6;
    TImage* Image1;
    TComboBox* ComboBox1;
    TGroupBox* GroupBox3;
    TTabSet* TabSet1;
    TPanel* Panel101;
    TImage* Image2;
    TComboBox* ComboBox2;
    TComboBox* ComboBox3;
    TSwitchColourGrid* GridPanel7;
    TComboBox* ComboBox4;
    TComboBox* ComboBox5;
    TScrollBar* ScrollBar1;             // brightness
    Vcl::Morvctrls::TSpinner* Spinner4; // brightness
    TScrollBar* ScrollBar2;             // volume
    Vcl::Morvctrls::TSpinner* Spinner5; // volume
    TCheckBox* CheckBox40;              // automatic brightness
    TImage* Panel104;                   // the speaker's sign
    TPanel* GridPanel33;
    TPanel* GridPanel39;
    TPanel* GridPanel18;
    TPanel* GridPanel23;
    TSwitchPaletteGrid* GridPanel2;
    TButton* Button9;  // apply the palette colour
    TButton* Button10; // edit the palette colour
    TGroupBox* GroupBoxSelection;
    TButton* Button5;     // none
    TButton* Button6;     // all
    TButton* Button2;     // invert
    TCheckBox* CheckBox1; // combine selections
    TGroupBox* GroupBoxHsv;
    std::array<Vcl::Morvctrls::TSpinner*, 3> HsvSpinners; // value, saturation, hue

    // The texts in the language chosen; the built-in ones without one.
    void Translate(TModulJezyka* Language);
    int PanelType() const { return FPanelType; }
    void SetPanelType(int Type);
    // The administrator's panels: the older panels' sounds, the RGB panel's
    // sound and level areas whatever its version.
    void ShowAdminPanels();
    void LoadSwitchSettingsBlock(const TUstawieniaCentralki& Block);
    const TUstawieniaCentralki& Block() const { return FBlock; }
    void FillThemeList();
    int GetPreviewLevel() const;
    bool IsPreviewGas() const;
    int GetSoundEvent() const;
    // The hidden grids that mirror the basic page's colours.
    const TSwitchMirrorGrids& Mirrors() const { return *FMirrors; }
    // The part of the large picture under the mouse, -1 none.
    int HoveredPart() const { return FHovered; }

protected:
    void showEvent(QShowEvent* Event) override;
    // The tab set's keys: Right and Page Up to the next page, Left and Page
    // Down to the previous, Up and Down the same but going round, Home and
    // End to the first and last.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void BuildLeftColumn();
    void BuildMiddle();
    void BuildSoundAndLevels(int Top);
    void BuildOlderPanels();
    void BuildRightColumn();
    void NotifySettingsChanged(int First, int Length);
    void RenderPreview(bool Repeat);
    void RenderPreviewOf(const TUstawieniaCentralki& Block, bool Repeat);
    void RenderDetailPreview();
    // The advanced grid marks the row of the level the small preview shows.
    void MarkPreviewRow();
    void ShowSettingsBlock(const TUstawieniaCentralki& Block, bool UpdateHsv);
    void UpdateHsvSpinners();
    void UpdateSoundControls();
    SwitchColours::TView View() const;
    void ApplyColour(std::uint32_t Mask, const SwitchColours::TRgb& Colour);
    void SetPartColour(int Part, const SwitchColours::TRgb& Colour);
    std::optional<std::uint32_t> AskColour(std::uint32_t Initial);
    void ChooseCellColour(int Column, int Row);
    void ChoosePartColour(int Part);
    void EditPaletteColour(int Index);
    void ShowTab(int Tab);

    void TabSet1Change(TObject* Sender, int NewTab, bool& AllowChange);
    void ComboBox1Change(TObject* Sender);
    void ChooserChange(TObject* Sender);
    void SoundChange(TObject* Sender);
    void LevelScroll(TObject* Sender, TScrollCode Code, int& Position);
    // The bars: Up and Page Up raise, the wheel steps upward when turned
    // away.
    void LevelBarKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
    void LevelBarWheel(TObject* Sender, TShiftState Shift, int WheelDelta, QPoint MousePos, bool& Handled);
    void CheckBox40Click(TObject* Sender);
    void ThemeSelected(TObject* Sender);
    void ThemeClick(TObject* Sender);
    void SelectionButtonClick(TObject* Sender);
    void Button9Click(TObject* Sender);
    void Button10Click(TObject* Sender);
    void SpinnerHSVScroll(TObject* Sender, TScrollCode Code, int& Position);
    void Image2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image2MouseLeave(TObject* Sender);
    int PartAt(int X, int Y) const;
    // The block's offset of a part of the large picture.
    int PartOffset(int Part) const;
    // A grid cell's colour given: the whole selection's when the cell is
    // selected, else the cell's alone.
    void ColourCell(int Column, int Row, const SwitchColours::TRgb& Colour);

    // Colours dragged between the palette, the grid's cells and the large
    // picture.
    void BindColourDrags();
    void ColourMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ColourMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    // True when the move started a drag.
    bool StartColourDrag(TObject* Sender, TShiftState Shift, int X, int Y);
    bool ColourDragOver(const QWidget* Target, const TDragControlObject& Source, int X, int Y) const;
    void ColourDragDrop(const QWidget* Target, const TDragControlObject& Source, int X, int Y);

    // Watched for its keys; the form sees other objects' events before.
    QObject* FTabBar = nullptr;
    std::unique_ptr<TSwitchMirrorGrids> FMirrors;
    TUstawieniaCentralki FBlock{};
    TUstawieniaCentralki FScratch{};
    int FPanelType = 255;
    bool FLoading = false;
    int FHovered = -1;
    int FPressedPart = -1;
    // Where a button went down on a colour, to start a drag from.
    const TObject* FDragFrom = nullptr;
    QPoint FDragFromAt;
    std::array<int, 3> FHsvStart{};
    QString FReserveHint, FLevelHint;
};
