/*
 * Picks the best-fitting icon among the lists that contain the index, paints it on a square bitmap
 * and gives that to the image.
 */
#include "mainwindow/TPagePicture.h"

#include "mainwindow/TButtonFit.h"
#include "platform/vcl/TBitmap.h"
#include "platform/vcl/TBrush.h"
#include "platform/vcl/TCanvas.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TImage.h"

bool TPagePicture::Draw(TImage& Image, const std::vector<TCustomImageList*>& Lists, int Index, int Side,
    TColor Background)
{
    std::vector<TCustomImageList*> holding;
    std::vector<int> widths;
    for (TCustomImageList* list : Lists)
        if (Index >= 0 && Index < list->Count()) {
            holding.push_back(list);
            widths.push_back(list->Width());
        }
    // The chosen index counts within the filtered lists, not within Lists; it is negative when
    // nothing fits.
    const TButtonFit fit = TButtonFit::Of(Side, Side, true, false, false, widths);
    if (fit.List < 0) {
        Image.SetVisible(false);
        return false;
    }
    TCustomImageList* chosen = holding[static_cast<std::size_t>(fit.List)];
    Image.SetColor(Background);
    TBitmap icon;
    icon.SetSize(Side, Side);
    icon.Canvas()->Brush()->SetColor(Background);
    icon.Canvas()->FillRect({ 0, 0, Side, Side });
    // Centres the icon: one of 32 pixels in a side of 40 is drawn 4 pixels in.
    chosen->Draw(icon.Canvas(), (Side - chosen->Width()) / 2, (Side - chosen->Height()) / 2, Index);
    Image.Picture().Assign(icon);
    Image.PictureChanged();
    Image.SetVisible(true);
    return true;
}
