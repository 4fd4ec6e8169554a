#pragma once
// The box that says no row of the list is ticked, so a run would do nothing. Asked for by the run
// command, it comes before the question about the run, and its "Настроить" still leads there.

class QWidget;

enum class TNothingTickedAnswer { Ok, Query };

// `offerQuery`: the box has the button "Настроить" besides OK.
TNothingTickedAnswer SayNothingTicked(QWidget *owner, bool offerQuery);
