# The planted tree's layers: products/itempicks by the list, frm* by name.
set(SUBSYSTEM_DIRS app products)
set(UI_FILES products/itempicks)
