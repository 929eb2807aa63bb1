#pragma once
// "Stock Transfer": the pending transfers of the user's source locations
// (stock/transferlists.h). New and Edit open the transfer entry
// frmTransferInOut with RequestNumber and RecordNumber; Print opens the
// document's MRIS; Post runs stock::PostTransfer (stock/transferprompts.h);
// Delete refuses a document posted meanwhile. The list reloads only when a
// click ends with ReloadHeaderList set.
//
// "&Inventory Request" opens the request picker and then a new transfer
// filled from the chosen request. While the window is open the user's
// pending requests are polled every RequestPollMs; while there are any the
// button blinks through four shades of red every BlinkMs. A failing poll
// counts as no requests.

#include "app/documentlist.h"

class QPushButton;
class QTimer;

class frmWithdrawHeader : public DocumentList {
    Q_OBJECT
public:
    static constexpr int RequestPollMs = 20000;
    static constexpr int BlinkMs = 500;
    // The button's shades, as colour numbers with red in the low byte.
    static constexpr int LightShade = 12632319;  // C0C0FF: 255, 192, 192

    frmWithdrawHeader();

    // The user has at least one pending withdrawal request.
    bool ThereIsRequest();
    // One tagged line converted and its row marked, in a transaction of its
    // own; false (nothing kept, nothing shown) on failure or when the row
    // was converted already. The list costs are not used.
    bool SaveStock(const QString &sourceItem, const QString &receivingItem, const QString &sourceLocation,
                   const QString &documentNo, const QString &transDate, double qtyTransferred, double qtyReceived,
                   double aveCostSource, double aveCostRec, double listCostSource, double listCostRec,
                   const QString &userId, const QString &targetLocation);
    // The shade after `colour` in the blink.
    static int nextShade(int colour);
    int requestColour() const { return requestShade; }
    bool blinking() const;
    QTimer *pollTimer() const { return Timer2; }

public slots:
    // The poll's tick: blink while requests are pending, else the light shade.
    void pollRequests();
    // The blink's tick: the next shade.
    void blinkTick();

protected:
    void Load() override;

private:
    void requestClicked();
    void setRequestColour(int colour);

    QPushButton *cmdRequest;
    QTimer *Timer1, *Timer2;
    int requestShade = LightShade;
};
