-- Neovim's own LSP client against tevron-lsp, run by neovim_test.sh with
-- TEVRON_LSP (the server) and TEVRON_WORK (a folder holding blink.asm).
-- Each step does what a user does: open the file, edit it, ask for a hover,
-- jump to a definition, ask for completion; and reads back what Neovim
-- shows. Prints one line a check and exits with the count of failures.
local server = os.getenv('TEVRON_LSP')
local work = os.getenv('TEVRON_WORK')
local failures = 0

local function check(ok, what, shown)
  io.stdout:write((ok and 'ok: ' or 'FAILED: ') .. what .. (shown and (' [' .. shown .. ']') or '') .. '\n')
  if not ok then failures = failures + 1 end
end

vim.cmd('edit ' .. work .. '/blink.asm')
local buf = vim.api.nvim_get_current_buf()
local client_id = vim.lsp.start_client({ name = 'tevron', cmd = { server }, root_dir = work })
check(client_id ~= nil, 'the server starts')
vim.lsp.buf_attach_client(buf, client_id)

-- The source's fourth line jumps to a label that does not exist.
local function diagnostics() return vim.diagnostic.get(buf) end
check(vim.wait(10000, function() return #diagnostics() > 0 end, 10), 'a diagnostic is published on open')
local first = diagnostics()[1] or {}
check(first.lnum == 3, 'the diagnostic stands at line 4', tostring(first.lnum and first.lnum + 1))
check(first.message ~= nil and first.message:find('^Niezdefiniowana etykieta') ~= nil,
  'the diagnostic has the error text', first.message)
check(first.severity == vim.diagnostic.severity.ERROR, 'the diagnostic is an error')

-- The user fixes the jump; the diagnostic goes away.
vim.api.nvim_buf_set_lines(buf, 3, 4, false, { '        SJMP    LOOP' })
check(vim.wait(10000, function() return #diagnostics() == 0 end, 10), 'fixing the line clears the diagnostic')

-- Hover on P1 (line 3, "        MOV     P1,#0FFH"): the floating window's text.
local function floating_text()
  for _, win in ipairs(vim.api.nvim_list_wins()) do
    if vim.api.nvim_win_get_config(win).relative ~= '' then
      return table.concat(vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(win), 0, -1, false), ' | ')
    end
  end
  return nil
end
vim.api.nvim_win_set_cursor(0, { 3, 17 })
vim.lsp.buf.hover()
local shown
vim.wait(10000, function() shown = floating_text(); return shown ~= nil end, 10)
check(shown ~= nil and shown:find('90H', 1, true) ~= nil, 'hover on P1 shows 90H', shown)
vim.api.nvim_win_set_cursor(0, { 4, 0 })
vim.wait(200, function() return false end, 10)  -- the hover closes once the cursor moves
for _, win in ipairs(vim.api.nvim_list_wins()) do
  if vim.api.nvim_win_get_config(win).relative ~= '' then vim.api.nvim_win_close(win, true) end
end

-- Go to definition on LOOP (line 4, "        SJMP    LOOP"): the cursor lands on line 2.
vim.api.nvim_win_set_cursor(0, { 4, 18 })
vim.lsp.buf.definition()
check(vim.wait(10000, function() return vim.api.nvim_win_get_cursor(0)[1] == 2 end, 10),
  'go to definition lands on the label line', tostring(vim.api.nvim_win_get_cursor(0)[1]))

-- Completion after "P1_" offers the chip's bit names.
vim.api.nvim_buf_set_lines(buf, 4, 4, false, { '        SETB    P1_' })
local client = vim.lsp.get_client_by_id(client_id)
local reply = client.request_sync('textDocument/completion',
  { textDocument = { uri = vim.uri_from_bufnr(buf) }, position = { line = 4, character = 19 } }, 10000, buf)
local labels = {}
for _, item in ipairs((reply and reply.result and (reply.result.items or reply.result)) or {}) do
  table.insert(labels, item.label)
end
local offered = table.concat(labels, ' ')
check(offered:find('P1_0', 1, true) ~= nil and offered:find('P1_7', 1, true) ~= nil,
  'completion offers the chip names', offered)

-- A name longer than 10 characters is a warning, shown as one, not an error.
vim.api.nvim_buf_set_lines(buf, 4, 5, false, { 'LOOP_IS_LONG: NOP' })
local warned = vim.wait(10000, function()
  local all = diagnostics()
  return #all == 1 and all[1].severity == vim.diagnostic.severity.WARN
end, 10)
local shownWarning = diagnostics()[1] or {}
check(warned and shownWarning.lnum == 4, 'a warning is shown as a warning at its line',
  tostring(shownWarning.message))

vim.lsp.stop_client(client_id)
vim.wait(5000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 10)
io.stdout:write(failures .. ' failed\n')
vim.cmd((failures == 0) and 'qall!' or ('cquit ' .. failures))
