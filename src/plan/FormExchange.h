#pragma once

namespace tessaron {

// The two operations through which the planning code reaches the form: ReadForm copies
// the form into the settings, validating as it goes and stopping at the first field it
// cannot accept (after reporting it); WriteForm shows the settings.
class FormExchange {
public:
    virtual ~FormExchange() = default;
    virtual bool ReadForm() = 0;
    virtual void WriteForm() = 0;
};

}  // namespace tessaron
