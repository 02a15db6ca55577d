/*
 * Builds a fixed-size dialog in code and keeps three engine pictures in one panel, showing at most
 * one of them by the number of injectors. Icons are painted into the picture's own bitmap at the
 * places IconLeft gives, and HitTestInjectorPicture inverts the same arithmetic to turn a mouse
 * point back into an injector number, so the two have to change together. The bitmaps are loaded
 * on the first DoShow or DrawIcon; until then the constructor and ShowInjectorPicture deal with
 * images that have no engine in them.
 */
#include "pages/TFrmWtryskiwaczGazowy.h"

#include "controls/TMyGridPanel.h"
#include "pages/FormParts.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TWindowUpdateLock.h"

using FormParts::Band;
using FormParts::Header;
using FormParts::Make;
using Vcl::Morvctrls::TMyGridPanel;

namespace {

constexpr int ClientWidth = 537, ClientHeight = 605;
constexpr int EditorRowHeight = 30, CorrectionRowHeight = 26, BankRowHeight = 24;
// IconStep spans two icons and is used halved: with whole-number division the first four icons
// start at 33, 63, 94 and 124, alternately 30 and 31 pixels apart.
constexpr int IconWidth = 27, IconStep = 61;
// The x' where the icons of the second row of four begin, and the gap
// before it that hits nothing.
constexpr int FirstRowLeft = 33, GapStart = 155, SecondRowLeft = 187, SecondRowBase = 65;

} // namespace

TFrmWtryskiwaczGazowy::TFrmWtryskiwaczGazowy(TComponent* AOwner) : TForm(AOwner)
{
    FormParts::FixedDialog(this, "FrmWtryskiwaczGazowy", 5, QStringLiteral("Газовые форсунки"), ClientWidth,
        ClientHeight);
    TPanel* buttons = nullptr;
    btnZamknijOkno = FormParts::CloseButtonRow(this, buttons);
    btnZamknijOkno->OnClick = TNotifyEvent(this, &TFrmWtryskiwaczGazowy::btnZamknijOknoClick);

    Panel2 = Header(this, this, "Panel2", 480, QStringLiteral(" Информация о газовой установке"));
    pnlWtryskiwacz = Holder("pnlWtryskiwacz");
    pnlBlokadaDotryskow = Holder("pnlBlokadaDotryskow");
    pnlMinCzasWtryskuGazu = Holder("pnlMinCzasWtryskuGazu");
    pnlMinCzasWtryskuWartosc = Holder("pnlMinCzasWtryskuWartosc");
    Panel3 = Header(this, this, "Panel3", 481, QStringLiteral("Постоянное отключение газовых форсунок"));
    Panel4 = Band(this, this, "Panel4", PicturePanelHeight);
    img4Wtryski = Picture("img4Wtryski");
    img6Wtryskow = Picture("img6Wtryskow");
    img8Wtryskow = Picture("img8Wtryskow");

    GridPanel1 = Make<TCustomGridPanel>(this, this, "GridPanel1");
    GridPanel1->SetBevelOuter(bvNone);
    // Controls aligned to the top stack in the order of their Top, so a Top far past the earlier
    // panels puts this grid below them. Its height is 2 * 24 + 4 = 52 pixels.
    GridPanel1->SetBounds(0, ControlCount() * 1000, ClientWidth, 2 * BankRowHeight + 4);
    GridPanel1->SetAlign(alTop);
    GridPanel1->SetPercentShares({ 50, 50 }, { 50, 50 });
    // The cells fill in the order the children are made: the two headings take the upper row, the
    // bank grids made after them the lower one.
    Panel10 = Make<TPanel>(this, GridPanel1, "Panel10", 482, QStringLiteral("Банк 1"));
    Panel13 = Make<TPanel>(this, GridPanel1, "Panel13", 483, QStringLiteral("Банк 2"));
    for (TPanel* header : { Panel10, Panel13 }) {
        header->SetBevelOuter(bvNone);
        header->SetAlign(alClient);
    }
    // Tags start at 11 for the first bank and 21 for the second, so the tens digit tells the bank
    // and the units digit the injector: 23 is injector 3 of bank 2.
    grdpnlBank1 = BankGrid("grdpnlBank1", pnlBank1WG, "pnlBank1WG", 11);
    grdpnlBank2 = BankGrid("grdpnlBank2", pnlBank2WG, "pnlBank2WG", 21);

    auto* corrections = Band(this, this, "pnlKorekty", FormParts::HeaderHeight);
    Panel35 = Header(this, corrections, "Panel35", 484, QStringLiteral("Коррекция открытия"));
    Panel12 = Header(this, corrections, "Panel12", 485, QStringLiteral("Коррекция расхода"));
    Panel35->SetAlign(alLeft);
    Panel35->SetBounds(0, 0, ClientWidth / 2, FormParts::HeaderHeight);
    Panel12->SetAlign(alClient);
    GridPanel3 = new TMyGridPanel(this);
    GridPanel3->SetName(QStringLiteral("GridPanel3"));
    GridPanel3->SetParent(this);
    GridPanel3->SetBevelOuter(bvNone);
    GridPanel3->SetAlign(alClient);
    // Emptied first, so that the grid ends with exactly the two columns and eight rows added here,
    // 8 * 26 = 208 pixels in height.
    GridPanel3->ColumnCollection()->Clear();
    GridPanel3->RowCollection()->Clear();
    GridPanel3->ColumnCollection()->Add(ssPercent, 50);
    GridPanel3->ColumnCollection()->Add(ssPercent, 50);
    for (int row = 0; row < 8; ++row)
        GridPanel3->RowCollection()->Add(ssAbsolute, CorrectionRowHeight);
    ShowInjectorPicture(8);
}

TPanel* TFrmWtryskiwaczGazowy::Holder(const char* Name)
{
    return Band(this, this, Name, EditorRowHeight);
}

// The three images fill the same panel and lie over one another, so ShowInjectorPicture has to
// hide those that do not apply.
TImage* TFrmWtryskiwaczGazowy::Picture(const char* Name)
{
    auto* image = Make<TImage>(this, Panel4, Name);
    image->SetAlign(alClient);
    image->SetCenter(true);
    return image;
}

void TFrmWtryskiwaczGazowy::LoadPictures()
{
    if (FPicturesLoaded)
        return;
    // Never cleared again: a second load would replace the bitmaps and wipe out the icons DrawIcon
    // has painted into them.
    FPicturesLoaded = true;
    for (const auto& [image, file] : { std::pair{ img4Wtryski, ":/injectors/engine4.png" },
             { img6Wtryskow, ":/injectors/engine6.png" }, { img8Wtryskow, ":/injectors/engine8.png" } }) {
        const QImage engine(QString::fromLatin1(file));
        TBitmap bitmap;
        bitmap.SetSize(engine.width(), engine.height());
        // The engine is laid over the button-face colour, so transparent parts of the image take
        // that colour in the bitmap.
        bitmap.Canvas()->Brush()->SetColor(clBtnFace);
        bitmap.Canvas()->FillRect({ 0, 0, engine.width(), engine.height() });
        bitmap.Canvas()->StretchDraw({ 0, 0, engine.width(), engine.height() }, engine, engine.rect());
        image->Picture().Assign(bitmap);
    }
}

TCustomGridPanel* TFrmWtryskiwaczGazowy::BankGrid(const char* Name, std::array<TPanel*, 8>& Panels, const char* Prefix,
    int FirstTag)
{
    auto* grid = Make<TCustomGridPanel>(this, GridPanel1, Name);
    grid->SetBevelOuter(bvNone);
    grid->SetAlign(alClient);
    grid->SetPercentShares(std::vector<double>(8, 12.5), { 100 });
    for (int n = 0; n < 8; ++n) {
        const QByteArray name = QByteArray(Prefix) + QByteArray::number(n + 1);
        Panels[n] = Make<TPanel>(this, grid, name.constData(), FirstTag + n, QString::number(n + 1));
        Panels[n]->SetParentBackground(false);
        Panels[n]->SetAlignWithMargins(true);
        Panels[n]->Margins()->SetMargins(1, 1, 1, 1);
        Panels[n]->SetAlign(alClient);
        Panels[n]->setCursor(Qt::PointingHandCursor);
        Panels[n]->SetControlStyle(Panels[n]->ControlStyle() << csClickEvents);
    }
    return grid;
}

// A count of 0 or less still gets the four-injector picture, unlike ShowInjectorPicture, which
// then shows none.
TImage* TFrmWtryskiwaczGazowy::PictureFor(int Count) const
{
    return Count <= 4 ? img4Wtryski : Count <= 6 ? img6Wtryskow : img8Wtryskow;
}

void TFrmWtryskiwaczGazowy::ShowBanks(bool Show)
{
    GridPanel1->SetVisible(Show);
    // The editors below move up or down at once.
    Realign();
}

void TFrmWtryskiwaczGazowy::ShowInjectorPicture(int Count)
{
    TWindowUpdateLock lock(this);
    img4Wtryski->SetVisible(Count >= 1 && Count <= 4);
    img6Wtryskow->SetVisible(Count >= 5 && Count <= 6);
    img8Wtryskow->SetVisible(Count > 6);
}

// Injector 3 gives 61 * 3 / 2 + 33 = 91 + 33 = 124, injector 4 gives 122 + 65 = 187. The second
// base is lower than 187 because the product goes on counting from injector 0.
int TFrmWtryskiwaczGazowy::IconLeft(int Injector)
{
    return IconStep * Injector / 2 + (Injector < 4 ? FirstRowLeft : SecondRowBase);
}

int TFrmWtryskiwaczGazowy::HitTestInjectorPicture(const TImage* Picture, int X, int Y)
{
    const TGraphic* graphic = Picture->Picture().Graphic();
    if (!graphic)
        return -1;
    // The picture is centred in its control, so half the difference in size turns a control point
    // into a picture point: a 300 wide picture in a 537 wide control shifts by -119, and X = 200
    // becomes 81.
    const int x = X + ((graphic->Width() - Picture->Width()) >> 1);
    const int y = Y + ((graphic->Height() - Picture->Height()) >> 1);
    // A point in the gap, say x = 160, takes 187 as its base, which makes the offset negative and
    // ends as -1.
    const int base = x < GapStart ? FirstRowLeft : x < SecondRowLeft ? SecondRowLeft : SecondRowBase;
    const int offset = x - base;
    // Floor division: a point left of the base gives a negative k.
    const int k = offset >= 0 ? 2 * offset / IconStep : -1;
    // Cast to unsigned, a negative y becomes huge, so one comparison covers both edges. The last
    // test rejects the space right of an icon: x = 64 gives offset 31, k = 1 and a limit of 30 +
    // 27 = 57, a hit, while x = 92 gives offset 59, also k = 1, a miss.
    if (k < 0 || k >= 8 || static_cast<unsigned>(y) >= static_cast<unsigned>(graphic->Height())
        || offset >= IconStep * k / 2 + IconWidth)
        return -1;
    return k;
}

void TFrmWtryskiwaczGazowy::DrawIcon(TImage* Picture, int Injector, const QImage& Icon)
{
    LoadPictures();
    TBitmap bitmap;
    const TGraphic* current = Picture->Picture().Graphic();
    if (!current || current->Empty())
        return;
    // The icon goes onto a copy of the current bitmap, which then replaces it, so the icons of
    // other injectors stay.
    bitmap.Assign(*current);
    bitmap.Canvas()->StretchDraw({ IconLeft(Injector), 0, IconLeft(Injector) + Icon.width(), Icon.height() }, Icon,
        Icon.rect());
    Picture->Picture().Assign(bitmap);
    Picture->PictureChanged();
}

void TFrmWtryskiwaczGazowy::DoShow()
{
    LoadPictures();
    // The holder gets its editor from outside this class; while it is empty the focus is left
    // alone.
    if (pnlWtryskiwacz->ControlCount() > 0)
        pnlWtryskiwacz->Controls(0)->setFocus();
    TForm::DoShow();
}

void TFrmWtryskiwaczGazowy::btnZamknijOknoClick(TObject*)
{
    pnlWtryskiwacz->Font()->SetHeight(13);
    Close();
}
