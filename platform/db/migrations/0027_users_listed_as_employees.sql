-- Every user who may sign in is listed as an employee, as --add-user and the
-- site set-up list him: an administrator made by an older set-up had none,
-- so he could not be picked as an officer or a requisitioner. His name
-- "LAST, FIRST MIDDLE" is parted at its first comma (the first name keeps
-- the middle one), each part cut to its column's width.
INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, MiddleName, isInventoryStaff, Status)
SELECT p.EmployeeId,
       SUBSTR(TRIM(CASE WHEN {strpos}(COALESCE(p.EmployeeName, ''), ',') = 0 THEN COALESCE(p.EmployeeName, '')
                        ELSE SUBSTR(p.EmployeeName, 1, {strpos}(p.EmployeeName, ',') - 1) END), 1, 50),
       SUBSTR(TRIM(CASE WHEN {strpos}(COALESCE(p.EmployeeName, ''), ',') = 0 THEN ''
                        ELSE SUBSTR(p.EmployeeName, {strpos}(p.EmployeeName, ',') + 1) END), 1, 50),
       '', 1, 'A'
FROM Password.tbPasswordMain p
WHERE p.DepartmentID IN ('4', '00') AND COALESCE(p.Status, 'A') <> 'I'
  AND NOT EXISTS (SELECT 1 FROM tbInvEmployee e WHERE UPPER(e.EmployeeID) = UPPER(p.EmployeeId));
