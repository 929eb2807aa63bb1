#pragma once
// Drives a modal dialog from a test: the steps run once the dialog is shown
// and active, inside its own event loop, and end by closing it. The guard
// that whenShown returns fails the test when it goes out of scope with the
// steps not run (the dialog never shown), so a test cannot pass by never
// reaching its dialog. Steps that fail close a dialog left open.
//
//   const auto picked = testmodal::whenShown(dialog, [&] {
//       QTest::keyClicks(txtSearch, "amox");
//       cmdSelect->click();
//   });
//   dialog->pick();

#include <QWidget>
#include <functional>
#include <memory>
#include <source_location>

namespace testmodal {

class Steps {
public:
    struct State;
    explicit Steps(std::shared_ptr<State> state, std::source_location where);
    Steps(Steps &&) = default;
    Steps(const Steps &) = delete;
    Steps &operator=(const Steps &) = delete;
    ~Steps();
    bool ran() const;

private:
    std::shared_ptr<State> state;
    std::source_location where;
};

[[nodiscard]] Steps whenShown(QWidget *dialog, std::function<void()> steps,
                              std::source_location where = std::source_location::current());

}  // namespace testmodal
