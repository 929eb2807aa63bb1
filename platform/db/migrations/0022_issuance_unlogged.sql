-- The expired-stock issuance summary's work table holds only rows a
-- workstation is about to print: PostgreSQL need not write them to its log
-- (a crash empties the table, which the next fill refills anyway).
-- @postgres
ALTER TABLE tbInvRptIssuance SET UNLOGGED;
