#pragma once

// The 3-2-1 shown while the survivor comes back (tag "count_down"), as the survivor sees it.
class RebornCountDown {
public:
    virtual void countDown(int second) = 0;

protected:
    ~RebornCountDown() = default;
};
