#pragma once
#include <cstdint>
#include <vector>

class TButton;
class TCustomPanel;
using TPanel = TCustomPanel;
class TDtcNames;
class TDtcReactionList;
class TFrmGui;
class TFrmKontrolkaBleduObd;
class TObject;
class TScrollBox;
class TSterownik;
class TWinControl;

// The trouble-code tab: the codes the vehicle's OBD reports, one row a
// code with its kind and name and a button that takes it into the auto-erase
// list, under a line that says whether they are read; buttons that read and
// clear them.
class TObdTroubleCodes {
public:
    TObdTroubleCodes(TFrmGui& Gui, TSterownik& Model, const TDtcNames& Names, TDtcReactionList& Reactions,
        TWinControl* Page);

    TButton* btnBledyBiezace;
    TButton* btnObdKasujBledy;
    TPanel* Panel58;
    TScrollBox* sboxBledyOBD;

    const std::vector<TFrmKontrolkaBleduObd*>& Rows() const { return FRows; }

    // Lists a row for each code of the kind the model holds, in place of
    // that kind's rows shown before, or of every row when asked.
    void List(std::int32_t Kind, bool Clear);
    // Lists every code the model holds.
    void ListAll();

private:
    void ReadClick(TObject* Sender);
    void EraseClick(TObject* Sender);
    void CopyClick(TObject* Sender);
    // The panel above the rows says how the read stands; that there are no
    // codes only when the device answered a read with none.
    void ShowReadStanding();

    TFrmGui& FGui;
    TSterownik& FModel;
    const TDtcNames& FNames;
    TDtcReactionList& FReactions;
    std::vector<TFrmKontrolkaBleduObd*> FRows;
};
