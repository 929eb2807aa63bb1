#pragma once
// "Inventory Request": the signed-in user's pending withdrawal requests
// and, for the one clicked, its lines. "&Process" hands the current
// request's number to the caller in DocumentNumber; "&Cancel" and the close
// box leave it empty, as every opening starts it.
//
//   auto *pick = static_cast<frmProcessRequest *>(inv::form("frmProcessRequest"));
//   inv::openForm<frmProcessRequest>(pick, inv::ShowAs::Modal);
//   if (!pick->DocumentNumber.isEmpty()) newTransferFrom(pick->DocumentNumber);

#include "platform/forms/form.h"

class QPushButton;
namespace inv { class ListGrid; }

class frmProcessRequest : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString DocumentNumber MEMBER DocumentNumber)
public:
    explicit frmProcessRequest(QWidget *parent = nullptr);

    // The lines of the list's current request (a failing read shows its
    // text over the empty lines).
    void LoadDetails();

    QString DocumentNumber;

    inv::ListGrid *grdListing, *grdDetails;
    QPushButton *cmdProcess, *cmdCancel;

protected:
    void Load() override;

private:
    void loadRequestList();
    void emptyDetails();
    void process();
    bool hasRequests() const;
};
