#pragma once

// Registers the Pelorn.Views.Testing types (FakeActions, StoreFixture) once per process.
void registerViewTestingTypes();
