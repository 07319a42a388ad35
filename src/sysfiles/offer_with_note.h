// A note of the definition in a box with a Yes/No question below it.
#pragma once

#include "core/install_definition.h"
#include "util/counted_string.h"

// Shows the note, asks the question and runs the action on Yes; the note's area is repainted.
void OfferWithNote(const MessageLines& note, uint8_t list, const Text& question, void (*action)());
