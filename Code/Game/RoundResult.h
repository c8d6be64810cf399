// The players' results of a launched game, written into the run's result file as it closes.
#pragma once
#include <string>

class Arena;

// A line per present player of arena: slot, character, place, round points and total points,
// separated by single blanks; the character is the name the game keeps for the slot, or "-".
std::string FormatRoundResult(const Arena& arena, const std::string* characterNames);

// Keeps the lines of the client-side arena's players while a result file is named, for
// WriteRoundResult: a round's points go when its level is reset.
void KeepRoundResult(const std::string* characterNames);

// Into the run's result file (ResultFile) when one is named: the lines last kept, else those of
// the client-side arena when there is one; false when the file cannot be written.
bool WriteRoundResult(const std::string* characterNames);
