#include "controls/TWykres3D.h"

#include "controller/TSterownik.h"
#include "controller/engine/TDaneBiezace.h"

#include <algorithm>
#include <cstring>

namespace {

// Item A's engine speed (tens of rpm), load, the live table cell and the
// injection time.
constexpr unsigned SpeedWord = 4, LoadByte = 6, ColumnByte = 7, RowByte = 8, InjectionByte = 9;
// Item B's words and bytes the chart reads.
constexpr unsigned ManifoldWord = 0, GasPressureWord = 2, Trace1Word = 4, Trace2Word = 6, ReducerTemperatureByte = 10,
                   GasTemperatureByte = 12;
// An OBD map row streamed in item D: map number, row, 25 cells.
constexpr unsigned ObdRowSize = 27;

int ByteOrNone(const TDaneBiezace::TItem& Item, unsigned K, int None)
{
    return K < Item.Count ? Item.Data[K] : None;
}

} // namespace

void TWykres3D::AddLiveData(const std::uint8_t* Record, unsigned Length)
{
    if (!Record)
        return;
    const TDaneBiezace record(Record, std::min<unsigned>(Length, TDaneBiezace::Size));
    const TDaneBiezace::TItem& analog = record.Item(TDaneBiezace::iB);
    const TDaneBiezace::TItem& times = record.Item(TDaneBiezace::iC);
    const TDaneBiezace::TItem& obd = record.Item(TDaneBiezace::iD);

    FLiveTemperature = ByteOrNone(analog, ReducerTemperatureByte, 0) - 128;
    FLiveRing1[FLiveRingPos] = static_cast<std::uint8_t>(analog.Word(Trace1Word) / 4);
    FLiveRing2[FLiveRingPos] = static_cast<std::uint8_t>(analog.Word(Trace2Word) / 4);
    FLiveRingPos = (FLiveRingPos + 1) % 1024;

    if (FController && analog.HasWord(ManifoldWord) && analog.HasWord(GasPressureWord) && times.HasWord(0)) {
        const int pressure = analog.Word(GasPressureWord), manifold = analog.Word(ManifoldWord);
        const int t = times.Word(0);
        const int bin = t < 6275 ? t / 25 : 250;
        FController->PressureTableA[bin] = pressure;
        FController->PressureTableB[bin] = pressure + manifold;
    }
    // Learned OBD map rows are kept whether or not the chart is shown.
    if (FController && obd.Declared == ObdRowSize && obd.Count == ObdRowSize && (obd.Data[0] & 0x0F) < 4
        && obd.Data[1] < 32)
        std::memcpy(FController->ObdMaps[obd.Data[0] & 0x0F].data() + obd.Data[1] * 32, obd.Data + 2, 25);

    if (!isVisible())
        return;
    FLastReply.fill(0);
    FLastReplyLength = record.Length();
    std::memcpy(FLastReply.data(), Record, FLastReplyLength);
    UpdateLiveCursor();
    Invalidate();
}

void TWykres3D::ClearLiveData()
{
    FLastReply.fill(0);
    FLastReplyLength = 0;
    FLiveTemperature = -128;
    UpdateLiveCursor();
    // No frame comes to repaint what was drawn of the last one.
    Invalidate();
}

void TWykres3D::UpdateLiveCursor()
{
    const TDaneBiezace record(FLastReply.data(), FLastReplyLength);
    const TDaneBiezace::TItem& status = record.Item(TDaneBiezace::iA);
    const TDaneBiezace::TItem& analog = record.Item(TDaneBiezace::iB);
    // The cell and the injection time come only with a status item that
    // carries them.
    FLiveColumn = ByteOrNone(status, ColumnByte, -1);
    FLiveRow = ByteOrNone(status, RowByte, -1);
    const int injection = ByteOrNone(status, InjectionByte, -1);
    FLiveRow2 = Advanced() ? FLiveRow : injection < 0 ? -1 : injection / 8;

    int load;
    if (Img(31) & 2)
        load = analog.Word(ManifoldWord) * (Img(0) == 1 ? 1 : 2);
    else
        load = ByteOrNone(status, LoadByte, 0) * 2;
    int input;
    if (FOptions[coReducerTempCurve].Checked)
        input = (ByteOrNone(analog, ReducerTemperatureByte, 0) * 512 - 50111) / 130;
    else if (FOptions[coGasTempCurve].Checked)
        input = (ByteOrNone(analog, GasTemperatureByte, 0) * 512 - 50111) / 130;
    else
        input = analog.Word(GasPressureWord) * ((Img(31) & 4) ? 1 : 2);
    FLiveInjection = std::clamp(injection, 0, 200);
    FLiveLoad = std::clamp(load, 0, 200);
    FLiveRpm = std::clamp<int>(status.Word(SpeedWord), 30, 630);
    FLiveCorrectionInput = std::clamp(input, 0, 512);
    FLiveAxis = Advanced() ? FLiveLoad : FLiveInjection;
}
