// A whole controller firmware upload over the paced pseudo-terminal (19200
// baud, 11 bits a byte). model.firmware_upload_16k: the model alone, from the
// boot-loader request to the controller's return to its firmware, against
// the wire time of the bytes exchanged. page.firmware_upload_16k: the same
// image chosen on the firmware page of the shown main window, from the
// click to the page's closing text, against the image's wire time and
// against the model alone, measured in the same run.
#include "bench/Figures.h"
#include "bench/ModelOnPacedLine.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "link/TCommPort.h"
#include "link/TMorvConnection.h"
#include "link/TSerialPort.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TFirmwarePage.h"
#include "platform/registry/TRegKey.h"
#include "platform/registry/TRegistryStore.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TMemo.h"
#include "platform/vcl/TModalResult.h"
#include "tests/support/FirmImageBuilder.h"
#include "tests/support/SimFirmwarePage.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

// 16 KiB of firmware: 64 blocks.
constexpr int ImageBlocks = 64;
using Clock = std::chrono::steady_clock;
// The model's figure, for the page's ratio.
double ModelMs = 0;

// The model on an open link to the simulated controller. The upload starts
// on the link just opened, without the connect procedure the open would start.
class Session : public ModelOnPacedLine {
public:
    Session() { Link.OnOpen = nullptr; }
    ~Session() override { Link.Close(); }

    bool Ended = false;

private:
    void OnEvent(TControllerEvent Code, std::intptr_t, std::intptr_t) override
    {
        Ended = Ended || Code == ceFirmwareUploadEnded;
    }
};

void BM_ControllerFirmwareUpload(benchmark::State& state)
{
    double total = 0, wire = 0;
    for (auto _ : state) {
        Session session;
        if (!session.Link.Open() || !WaitFor([&] { return session.Idle(); })) {
            state.SkipWithError("line not open");
            return;
        }
        std::uint32_t identifier = 0;
        session.Line.WithController([&](SimController& c) {
            identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2);
        });
        SimFirmwarePage::PrepareControllerUpload(session.Model,
            SimFirmwarePage::ControllerImage(ImageBlocks, identifier));
        const long bytes0 = session.LineBytes;
        const auto start = Clock::now();
        if (!session.Model.SendBootOn() || !WaitFor([&] { return session.Ended && session.Idle(); })) {
            state.SkipWithError("upload did not end");
            return;
        }
        total += std::chrono::duration<double>(Clock::now() - start).count();
        wire += static_cast<double>(session.LineBytes - bytes0) / Figures::LineBytesPerSecond;
    }
    const auto n = static_cast<double>(state.iterations());
    ModelMs = total / n * 1e3;
    Figures::AddRatio("model.firmware_upload_16k", ModelMs, "ms", wire / n * 1e3, "ms_on_wire");
}
BENCHMARK(BM_ControllerFirmwareUpload)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every question answered yes, the image file chosen.
class Consent : public TDialogs {
public:
    explicit Consent(QString File) : FFile(std::move(File)), FPrevious(SetDialogs(this)) {}
    ~Consent() override { SetDialogs(FPrevious); }
    int MessageBox(QWidget*, const QString&, const QString&, unsigned) override { return IDOK; }
    int ShowModal(TForm*) override { return mrCancel; }
    QString OpenFileName(QWidget*, const TFileDialogRequest&) override { return FFile; }
    QString SaveFileName(QWidget*, const TFileDialogRequest&) override { return {}; }
    std::optional<std::uint32_t> ChooseColour(QWidget*, std::uint32_t, std::array<std::uint32_t, 16>&) override
    {
        return std::nullopt;
    }

private:
    QString FFile;
    TDialogs* FPrevious;
};

void BM_PageFirmwareUpload(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        QTemporaryDir folder;
        TRegistryStore store(folder.filePath(QStringLiteral("PELM-VUSK.reg")));
        SimPtyLine line;
        {
            TFrmGui gui(nullptr);
            gui.Options().SetRootKey(TRegKey{ &store, QString() });
            static_cast<TForm&>(gui).DoCreate();
            gui.ProgramFolder = folder.path();
            gui.SerialPort1->SetSynchronousOpen(false);
            gui.MorvConnection1->SetPortName(line.SlavePath());
            TSterownik& model = *gui.Controller();
            if (!gui.MorvConnection1->Open()
                || !WaitFor([&] { return model.LinkResult() == 3 && model.ConnectStage() >= 10; })) {
                state.SkipWithError("not connected");
                return;
            }
            gui.resize(1024, 700);
            gui.show();
            std::uint32_t identifier = 0;
            line.WithController([&](SimController& c) {
                identifier = qFromLittleEndian<std::uint32_t>(c.Identification().constData() + 2);
            });
            // The simulated controller runs as a master: its images are master images.
            QFile file(folder.filePath(QStringLiteral("new.img")));
            file.open(QIODevice::WriteOnly);
            file.write(FirmImageBuilder::ControllerImageFor(identifier, 30, 1, 26, { 12, 1, 0, 0, 0 }, ImageBlocks));
            file.close();
            const QString done = gui.LanguageModule()->GetTagText(LanguageKeys::PackTag(11, 8, 3));
            Consent consent(file.fileName());
            const auto start = Clock::now();
            gui.FirmwarePage().Button3->Button()->click();
            if (!WaitFor([&] { return gui.memoInfoBoot->Text() == done; }, 120000)) {
                state.SkipWithError("upload did not end");
                return;
            }
            total += std::chrono::duration<double>(Clock::now() - start).count();
            gui.MorvConnection1->Close();
            WaitFor([] { return TCommPort::LiveWorkers() == 0; }, 10000);
        }
    }
    const double ms = total / static_cast<double>(state.iterations()) * 1e3;
    // The page ends at its closing text, before the controller's return to
    // its firmware that the model's figure waits for: its baseline is the
    // image's own bytes on the wire.
    const double payloadMs = ImageBlocks * 256 / Figures::LineBytesPerSecond * 1e3;
    Figures::AddRatio("page.firmware_upload_16k", ms, "ms", payloadMs, "ms_image_on_wire");
    Figures::AddRatio("page.firmware_upload_16k.vs_model", ms, "ms", ModelMs, "ms_model");
}
BENCHMARK(BM_PageFirmwareUpload)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
