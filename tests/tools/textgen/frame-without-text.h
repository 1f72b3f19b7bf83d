#pragma once
// An option frame with a control whose caption neither text file holds: the
// generator stops the build at the control's line.

class TFmtUntextedFrame : public TFmtBaseFrame {
public:
    String ClassName() const override { return u"TFmtUntextedFrame"; }

    host::vcl::TLabel* lblUntexted = nullptr;
};
