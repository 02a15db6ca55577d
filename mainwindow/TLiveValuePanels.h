#pragma once
#include <QString>
#include <functional>
#include <vector>

class TComponent;
class TLiveValueTexts;
class TObject;
class TScrollBox;
class TSterownik;
namespace Vcl::Morvctrls {
class TKontrolkaPB;
}

// The side panel's indicator panels, one a live value with its name and
// value, in creation order; the injection-time panels of the cylinders are
// members of the list too.
class TLiveValuePanels {
public:
    using TPanelList = std::vector<Vcl::Morvctrls::TKontrolkaPB*>;

    TLiveValuePanels(TComponent* Owner, TScrollBox* Box, const TSterownik& Model, const TLiveValueTexts& Texts);

    const TPanelList& Panels() const { return FPanels; }
    Vcl::Morvctrls::TKontrolkaPB* Find(int Id) const;
    // Makes the panel of a live value below the others, or refreshes it.
    Vcl::Morvctrls::TKontrolkaPB* Create(int Id);
    // Removes the panels of the OBD PIDs (ids above 255) but those kept.
    void RemovePids(const std::vector<int>& Kept = {});
    // A panel made elsewhere joins the list.
    void Add(Vcl::Morvctrls::TKontrolkaPB* Panel) { FPanels.push_back(Panel); }
    void UpdateVisibility();
    // The visible panels of the box one below the other in list order.
    void Stack();
    // The height of a row: the box shared among the visible values 1-12,
    // never below 24.
    int RowHeight(int Height) const;
    void RefreshNames();
    void RefreshValues();
    // A live value's text as the panels show it: with its unit, but an
    // injection time bare.
    QString ValueText(int Id) const;
    // Blanks every value, as while no controller answers.
    void Blank();

    // A double click on a value's name.
    std::function<void(int Id)> NameDoubleClicked;
    // After a panel came or changed: the readings panel follows.
    std::function<void()> Changed;

private:
    void NameDblClick(TObject* Sender);

    TComponent* FOwner;
    TScrollBox* FBox;
    const TSterownik& FModel;
    const TLiveValueTexts& FTexts;
    TPanelList FPanels;
};
