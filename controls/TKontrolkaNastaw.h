#pragma once
#include "controls/TMyPanel.h"
#include "platform/vcl/TScrollCode.h"

#include <QFont>
#include <QString>

namespace Vcl::Morvctrls {

class TMyButton;
class TMyComboBox;
class TSpinner;

// The editor of one controller setting: its caption on the left, a spinner
// (numbers) or a list (choices) on the right and a "..." button that asks
// the owner for the setting's help. The owner makes and shows one of spinner
// and list and the button when the setting has help. Every value the user
// takes goes through FOnScroll (whose handler may replace it) to FValue, then
// FOnChange. The editor paints its caption itself, wrapped, in its own font
// and colour, and takes the clicks on it: a child panel for it would cost
// more than the picture on pages of many editors.
class TKontrolkaNastaw : public TMyPanel {
    Q_OBJECT
public:
    explicit TKontrolkaNastaw(TComponent* AOwner);
    ~TKontrolkaNastaw() override;

    // The light red that marks a value needing attention.
    static constexpr TColor WarningColor = 10460660;

    int Value() const { return FValue; }
    // Lays the editor out where its list's items or fonts changed what the
    // value part needs since: the window's layout pass asks, once it has
    // set the fonts.
    void RealignIfChanged();
    // The caption's room: FCaptionShare of the width less the margins
    // beside it, or what the value part leaves it, the whole height.
    TRect CaptionRect() const;
    // The width the value part needs: a list as wide as its longest item,
    // with the details button where that shows; 0 for a spinner; never less
    // than FLeastValueWidth.
    int ValueWidth() const;
    // The caption's width and the value editor's left in an editor Width
    // pixels wide whose value part needs Value pixels: the value starts at
    // FCaptionShare of the width, or further left where its need asks.
    int CaptionWidth(int Width) const { return CaptionWidth(Width, ValueWidth()); }
    int CaptionWidth(int Width, int Value) const;
    // FCaptionShare of Width, to the nearest pixel: where the value starts
    // unless its need asks for more.
    int CaptionShare(int Width) const;
    int ValueLeft(int Width) const { return ValueLeft(Width, ValueWidth()); }
    int ValueLeft(int Width, int Value) const;
    // The margins left and right of the caption, 5 and 3 unless set.
    void SetCaptionMargins(int Left, int Right);
    int CaptionMargins() const { return FCaptionLeft + FCaptionRight; }
    // Made the first time it is asked for, hidden: few settings have help.
    TMyButton* DetailsButton() const;
    // Whether the details button is made and shown, without making it.
    bool DetailsShown() const;
    // The details button's width beside a value editor Side high.
    int DetailsWidth(int Side) const;
    // The height a value editor Now high takes in Font within an editor
    // Room high: its font's line where that is more than a pixel taller.
    static int ValueHeight(int Now, const QFont& Font, int Room);
    // The details button's hint, kept for the button until it is made.
    void SetDetailsHint(const QString& Hint);
    // The spinner is made the first time it is asked for, hidden: settings
    // that are choices never need one.
    TSpinner* Spinner() const;
    // The list is made the first time it is asked for: most settings are
    // numbers and never need one.
    TMyComboBox* List() const;
    // Whether the list is made and shown, without making it.
    bool ListShown() const;

    void SetPosition(int Value);
    void SetVisibleEnabled(bool Visible, bool Enabled);
    void SetWarning(bool On);
    void FocusEditor();

    // The focus came into the editor from outside it.
    TNotifyEvent OnEnter;
    TNotifyEvent FOnDetailsClick;
    TNotifyEvent FOnChange;
    TScrollEvent FOnScroll;
    double FCaptionShare = 0.5;
    // The owner's least width of the value part: the editors of one column
    // start their values alike.
    int FLeastValueWidth = 0;
    int FSettingIndex = 0;
    int FBitIndex = -1;
    QString FUnitText;

protected:
    void DoChange();
    void DoScroll(TScrollCode Code, int& Value);
    void Click() override;
    void FontChanged() override;
    void Paint() override;
    // The caption keeps its colours on an editor disabled as read-only: it
    // names the value shown.
    TStyleFont GetCurrentStyleFont() const override { return sfPanelTextNormal; }
    // The value editor takes the width right of the caption's share less
    // the square button when that shows; both editors and the button are
    // centred vertically.
    void CustomAlignPosition(TControl* AControl, int& NewLeft, int& NewTop, int& NewWidth, int& NewHeight,
        TRect& Rect) override;
    // A child shown or hidden changes the layout.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The narrowest the caption may be where its share is Room wide: whole
    // words on no more lines than the editor's height holds, nor than the
    // share itself takes.
    int CaptionLeast(int Room) const;
    // The value editor last in the tab chain, null while there is none.
    QWidget* LastValueWidget() const;
    void ApplyFonts();
    void ApplyEditorFont(TControl* Editor);
    void FocusMoved(QWidget* Old, QWidget* Now);
    void DetailsClick(TObject* Sender);
    void SpinnerChange(TObject* Sender);
    void SpinnerScroll(TObject* Sender, TScrollCode Code, int& Position);
    void ListChange(TObject* Sender);
    // The list's items or fonts changed what the value part needs: laid
    // out again by the window's layout pass.
    void ValueWidthChanged();

    int FValue = 0;
    int FCaptionLeft = 5;
    int FCaptionRight = 3;
    mutable TMyButton* FDetailsButton = nullptr;
    QString FDetailsHint;
    mutable TSpinner* FSpinner = nullptr;
    mutable TMyComboBox* FList = nullptr;
    // Whether the value may be edited, kept for a value editor made later.
    bool FValueEnabled = true;
    bool FApplyingFonts = false;
    bool FRealignPending = false;
    // The last narrowest caption, for the room, height, caption and font
    // it was found for: the layout asks for it often.
    mutable struct {
        int Room = -1;
        int Height = -1;
        QString Caption;
        QFont Font;
        int Width = 0;
    } FLeast;
    // Dropped by itself in the destructor: disconnecting by receiver would
    // scan every connection the application holds.
    QMetaObject::Connection FFocusConnection;
};

} // namespace Vcl::Morvctrls
