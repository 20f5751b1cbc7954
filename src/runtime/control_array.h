#pragma once
// A control array: like controls addressed by index, element 0 made at
// design. A new element takes element 0's settings (and is hidden until the
// code shows it); destroying one is safe from inside its own event, since a
// control lets Qt delete its widget only once the event has returned. The
// array's events are shared by all elements and passed the element's index.
// Nothing should keep an element across a rebuild: address it by index.

#include "runtime/failure.h"
#include "runtime/raise_event.h"

#include <functional>
#include <map>
#include <memory>

namespace rt {

template <class T>
class ControlArray {
public:
    using Factory = std::function<std::unique_ptr<T>()>;

    // The factory makes a bare control in element 0's container.
    ControlArray(std::unique_ptr<T> element0, Factory factory) : factory_(std::move(factory)) {
        wire(*element0, 0);
        elements_.emplace(0, std::move(element0));
    }

    T& operator()(int index) const {
        auto it = elements_.find(index);
        if (it == elements_.end())
            throw Failure(codes::InvalidProperty,
                          QStringLiteral("L'elemento %1 della matrice di controlli non esiste.").arg(index));
        return *it->second;
    }
    bool exists(int index) const { return elements_.count(index) != 0; }
    int count() const { return int(elements_.size()); }

    // Creates element `index` from element 0.
    T& load(int index) {
        if (exists(index))
            throw Failure(codes::InvalidProperty,
                          QStringLiteral("L'elemento %1 della matrice di controlli esiste già.").arg(index));
        std::unique_ptr<T> element = factory_();
        element->copySettingsFrom((*this)(0));
        element->setVisible(false);
        wire(*element, index);
        T& ref = *element;
        elements_.emplace(index, std::move(element));
        return ref;
    }

    // Destroys element `index` (element 0 stays for the life of the window).
    void unload(int index) {
        if (index == 0 || !exists(index))
            throw Failure(codes::InvalidProperty,
                          QStringLiteral("L'elemento %1 della matrice di controlli non si può scaricare.").arg(index));
        elements_.erase(index);
    }

    std::function<void(int index)> click;
    std::function<void(int index, int button, int shift, float x, float y)> mouseDown;
    std::function<void(int index, int button, int shift, float x, float y)> mouseUp;
    std::function<void(int index, int keyCode, int shift)> keyDown;

private:
    // Each element forwards to the array's handler, which outlives it.
    void wire(T& element, int index) {
        element.events.click = [this, index] { raiseEvent(click, index); };
        element.events.mouseDown = [this, index](int b, int s, float x, float y) {
            raiseEvent(mouseDown, index, b, s, x, y);
        };
        element.events.mouseUp = [this, index](int b, int s, float x, float y) {
            raiseEvent(mouseUp, index, b, s, x, y);
        };
        element.events.keyDown = [this, index](int k, int s) { raiseEvent(keyDown, index, k, s); };
    }

    Factory factory_;
    std::map<int, std::unique_ptr<T>> elements_;
};

}  // namespace rt
